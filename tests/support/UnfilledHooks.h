#pragma once

#include <QSet>
#include <QString>

// The hooks that features under way (action editing, downloading add-on actions) will fill. Until
// then the running application calls them unset, only when the user asks for those features, and logs
// a warning once for each, which every end-to-end test accepts. A hook leaves this list in the change
// that fills it; from then on its warning fails every test that sees it. A hook of a part not built
// yet, which start-up calls, is an OptionalHook and logs nothing.
namespace UnfilledHooks {

const QSet<QString>& names();
// What the application logs when it calls the hook unset.
QString warning(const QString& name);

} // namespace UnfilledHooks
