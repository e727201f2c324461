#pragma once

class QWidget;

// The introduction's slides before the last: how to open the grid and drop files, adding actions,
// keyboard shortcuts, organising the grid and the Drop Bar. Each is a picture, a title and two
// paragraphs, made afresh from the placeholder texts whenever the introduction is shown.
namespace IntroductionSlides {

constexpr int kCount = 5;

QWidget* makeSlide(int index, bool dark, QWidget* parent);
// Shows the slide's picture made for the dark or the light appearance.
void setDark(QWidget* slide, int index, bool dark);

} // namespace IntroductionSlides
