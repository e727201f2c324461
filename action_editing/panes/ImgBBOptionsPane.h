#pragma once

#include "action_editing/panes/BoundOptionsPane.h"

#include <QPointer>

class QButtonGroup;
class QComboBox;

// For a script action that uploads images to the ImgBB host: the user's API key and whether, and
// after how long, the uploads are deleted from the host again.
class ImgBBOptionsPane : public BoundOptionsPane
{
public:
    static constexpr int kDoNotDelete = 0;
    static constexpr int kAskEachTime = 1;
    static constexpr int kDeleteAutomatically = 2;

    void displayView() override;
    bool validateFields() override;

protected:
    void buildView(QWidget& view, OptionContentBinder& binder) override;

private:
    void chooseAutoDeleteOption();
    void autoDeleteIntervalUpdated();
    // The interval counts only for the automatic delete.
    void ensureState();

    QPointer<QButtonGroup> m_deleteOptions;
    QPointer<QComboBox> m_autoDeleteInterval;
};
