/*
 * Sets up a login pane with a key field and a domain field, and adds a link that opens the
 * service's website. The base class does the login work from the tables given to its constructor.
 */
#include "ShortIOOptionsPane.h"

#include "action_editing/panes/OptionsPaneText.h"
#include "engine/desktop/DesktopOpener.h"
#include "platform/widgets/LinkButton.h"

#include <QFormLayout>

namespace {

const QString kWebsite = QStringLiteral("https://short.io/");

} // namespace

// The names "api_key" and "domain" recur in the fields, the separate arguments and the messages,
// so a renamed option has to change in each place.
ShortIOOptionsPane::ShortIOOptionsPane()
    : LoginOptionsPane({{{"api_key", "apiKeyField", "API Key:", true}, {"domain", "domainField", "Domain:"}},
                        QStringLiteral("Quillbin Login"),
                        QStringLiteral("domain"),
                        QStringLiteral("api_key"),
                        {QStringLiteral("api_key"), QStringLiteral("domain")},
                        {{"api_key", "You must enter a API Key for this action."},
                         {"domain", "You must enter a domain for this action."}}})
{
}

void ShortIOOptionsPane::openShortIOWebsite()
{
    DesktopOpener::openAddress(kWebsite);
}

void ShortIOOptionsPane::addControls(QFormLayout& form)
{
    auto* link = new LinkButton(OptionsPaneText::tr("Get your API key at short.io"));
    link->setObjectName(QStringLiteral("shortIOWebsiteButton"));
    // The handler calls a static method and captures nothing, so it does not depend on the pane's
    // lifetime.
    QObject::connect(link, &QPushButton::clicked, link, [] { openShortIOWebsite(); });
    form.addRow(QString(), link);
}
