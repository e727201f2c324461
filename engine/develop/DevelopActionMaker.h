#pragma once

#include "engine/catalogue/ActionFile.h"
#include "engine/develop/DevelopActionHeader.h"
#include "engine/gridaction/GridAction.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

// What the Develop Action window does with its fields: the template a new action starts from, the
// checks its header must pass, its install into the user's Actions folder, and then its place on the
// grid with its script opened for editing. Each refusal is an alert. Main thread only.
class DevelopActionMaker
{
    Q_DECLARE_TR_FUNCTIONS(DevelopActionMaker)
public:
    using EditScriptHandler = std::function<void(const ActionFile& actionFile)>;

    static inline const QString kRuby = QStringLiteral("Ruby");
    static inline const QString kPython = QStringLiteral("Python");

    // The installed template of the language ("Ruby" or "Python"); null, after an alert, when there is none.
    static ActionFilePtr templateForLanguage(const QString& language);
    // Whether an action can be made with this header, saying why not in an alert.
    static bool passesChecks(const DevelopActionHeader& header);
    // Installs the source's bundle or script under the header's name, with the header in place of its own.
    static void install(const ActionFile& source, const DevelopActionHeader& header, bool includeComments);
    // Puts the action installed under the name on the grid (a copy of the grid action it was copied
    // from, when there is one) and opens its script with editScript.
    static void
    addToGridAndEdit(const QString& name, const GridActionPtr& copiedFrom, const EditScriptHandler& editScript);
};
