#pragma once

#include "support/PrintLine.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

// A window of a helper program that stands for any other program with the keyboard: every key typed
// into it prints "typed KEY". Header-only, as helpers link only the libraries they exercise.
class TypingWindow : public QWidget
{
protected:
    void keyPressEvent(QKeyEvent* event) override { printLine("typed " + QKeySequence(event->key()).toString()); }
};
