#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QStringList>

#include <memory>

struct xcb_connection_t;
class QSocketNotifier;
class QTimer;

// Sees drags in every program of the X display. A drag between programs makes its source the owner
// of the "XdndSelection" selection, which XFixes reports to any client that asks; the drag's types
// are the MIME types on the owner's "XdndTypeList" property, else the selection's TARGETS. From then
// on the pointer is followed by queries until the button that holds the drag goes up, which XInput's
// raw events tell at once. On other window systems it sees nothing.
class GlobalDragMonitor : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPointerInterval = 50; // milliseconds

    explicit GlobalDragMonitor(QObject* parent = nullptr);
    ~GlobalDragMonitor() override;

    bool isMonitoring() const { return m_connection != nullptr; }
    bool dragInProgress() const { return m_dragInProgress; }
    // Where the pointer is now, in the display's coordinates.
    QPoint pointerPosition() const;

signals:
    // A new drag began with these MIME types.
    void dragStarted(const QStringList& types);
    void pointerMoved(const QPoint& position);
    // The button was released: the drag ended, dropped or not.
    void dragEnded();

private:
    void readEvents();
    void ownerChanged(quint32 owner, quint32 timestamp);
    void convertNextProbe();
    void probeAnswered(bool answered);
    void followPointer();
    QStringList atomNames(const quint32* atoms, int count) const;
    // The types the source lists on its window, if it lists them there.
    QStringList listedTypes(quint32 owner) const;
    quint32 internAtom(const char* name) const;
    void startFollowing(const QStringList& types);

    xcb_connection_t* m_connection = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer* m_pointerTimer;
    quint32 m_root = 0;
    quint32 m_requestor = 0;
    quint32 m_selectionAtom = 0;
    quint32 m_typeListAtom = 0;
    quint32 m_targetsAtom = 0;
    quint32 m_propertyAtom = 0;
    quint8 m_xfixesFirstEvent = 0;
    // The targets still to ask a source for, the one asked now first; empty when nothing is asked.
    QList<quint32> m_probes;
    // The claim of the selection they are asked about: its time, which answers carry, and its owner.
    quint32 m_probeTime = 0;
    quint32 m_probeOwner = 0;
    bool m_dragInProgress = false;
    QPoint m_lastPosition;
};
