#pragma once

#include <QObject>
#include <QVariantMap>

#include <optional>

class DropbarStore;

// What the user does with one stack's items: opening them, showing them in the file manager, copying
// them to the clipboard and naming the stack. A command given by id acts on the stack of that id; the
// others act on the Drop Bar's current stack, and only while that is a stack the grid shows now: a grid
// action left over from before a rebuild carries an id that may name another stack by then.
class DropbarStackCommands
{
public:
    explicit DropbarStackCommands(DropbarStore& dropbar);

    // Opens each file and each text's saved copy in its default application, and closes the grid.
    // Nothing when a file of the stack is missing.
    void openItem(qint64 id);
    void showInFinder(qint64 id);
    // Files as files, else the texts one a line; a notification says what was copied, or that
    // nothing could be (the clipboard then keeps what it held).
    void copyToClipboardFromDropBar();
    // Asks for a name and stores it on the stack, found again by its uuid once answered; text
    // stacks carry no name.
    void renameStack();

private:
    std::optional<QVariantMap> currentStack() const;

    DropbarStore& m_dropbar;
    // Ends with the commands: a name answered after that changes nothing.
    QObject m_lifetime;
};
