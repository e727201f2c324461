#include "platform/core/SharedInstance.h"

#include <QCoreApplication>
#include <QObject>

#include <cstdio>

namespace {

void report(const char* what)
{
    std::printf("%s %s\n", what, QCoreApplication::instance() ? "with the application" : "after the application");
}

// Asked for only while the first one is dropped.
class LateShared : public QObject, public SharedInstance<LateShared>
{
public:
    ~LateShared() override { report("late dropped"); }
};

class FirstShared : public QObject, public SharedInstance<FirstShared>
{
public:
    ~FirstShared() override
    {
        report("first dropped");
        LateShared::shared();
    }
};

} // namespace

// Makes a shared QObject, lets the application object go and says, line by line, when each shared
// instance was destroyed.
int main(int argc, char** argv)
{
    {
        QCoreApplication app(argc, argv);
        FirstShared::shared();
    }
    std::puts("application gone");
    return 0;
}
