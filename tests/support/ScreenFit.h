#pragma once

#include <QQuickItem>
#include <QRectF>
#include <QString>

#include <string>
#include <vector>

// What a person would see wrong with a screen's texts as it stands: a text cut off (wider or
// taller than its box where it neither elides nor wraps by design, a word too long for its
// wrapped lines, or a text running out of the window or out of a clipping box that does not
// scroll), and two texts drawn over each other. Only what is shown counts: invisible items,
// texts scrolled out of a page, and what a modal layer (a full-screen child of the screen
// with z of 50 or more) covers.
struct FitProblem {
    std::string what; // "clipped" or "overlap"
    std::string detail;
};

std::vector<FitProblem> fit_problems(QQuickItem& screen);
// A page taller than its view must say so: a shown scroll hint (an item whose `flickable` is
// that page) for every shown page that scrolls.
std::vector<FitProblem> scroll_problems(QQuickItem& screen);
std::string describe(const std::vector<FitProblem>& problems);

// A text's drawn box in window coordinates (its content placed by its alignment).
QRectF drawn_text_rect(const QQuickItem& text);
