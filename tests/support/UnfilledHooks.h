#pragma once

#include <QSet>
#include <QString>

// The hooks that features not built yet (the grid window, action editing, the update check, hot keys,
// opening files and URLs) will fill. Until then the running application calls them unset and logs a
// warning once for each, which every end-to-end test accepts. A hook leaves this list in
// the change that fills it; from then on its warning fails every test that sees it.
namespace UnfilledHooks {

const QSet<QString>& names();
// What the application logs when it calls the hook unset.
QString warning(const QString& name);

} // namespace UnfilledHooks
