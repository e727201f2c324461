/*
 * Fills the view with a note and two link buttons, each of which hands its address to the desktop
 * when clicked. Nothing is bound to the content.
 */
#include "TinyURLOptionsPane.h"

#include "action_editing/panes/OptionsPaneText.h"
#include "engine/desktop/DesktopOpener.h"
#include "platform/widgets/LinkButton.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

using OptionsPaneText::tr;

void open(const QString& address)
{
    DesktopOpener::openAddress(address);
}

LinkButton* addLink(QVBoxLayout& layout, const QString& text, const QString& objectName, const QString& address)
{
    auto* link = new LinkButton(text);
    link->setObjectName(objectName);
    // The address is captured by value because the click comes after this call has returned. With
    // the link as context, the connection ends when the button is deleted.
    QObject::connect(link, &QPushButton::clicked, link, [address] { open(address); });
    // Left alignment keeps the button at its own width instead of stretching it across the column.
    layout.addWidget(link, 0, Qt::AlignLeft);
    return link;
}

} // namespace

const QString TinyURLOptionsPane::kWebsite = QStringLiteral("https://tinyurl.com/");
const QString TinyURLOptionsPane::kSetupGuide = QStringLiteral("https://velmora.com/quillbin/docs/actions/tinyurl/");

QString TinyURLOptionsPane::localizedTitle() const
{
    return tr("TinyURL Shortener Options");
}

void TinyURLOptionsPane::buildView(QWidget& view, OptionContentBinder& binder)
{
    (void)binder;
    auto* layout = new QVBoxLayout(&view);
    auto* note = new QLabel(tr("Shorten URL needs no settings: a dropped web address is shortened by TinyURL."));
    note->setWordWrap(true);
    layout->addWidget(note);
    addLink(*layout, tr("Visit the TinyURL website"), QStringLiteral("tinyURLWebsite"), kWebsite);
    addLink(*layout, tr("Read the setup guide"), QStringLiteral("tinyURLSetupGuide"), kSetupGuide);
}
