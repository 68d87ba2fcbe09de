/*
 * Looks for layout faults in a live Qt Quick item tree. fit_problems() collects the visible texts,
 * works out in scene coordinates where each is drawn, and reports clipped texts and pairs that
 * overlap; scroll_problems() reports scrolling pages that no visible item points to as their hint.
 * Both look only at the topmost modal layer if there is one. Sizes are read as they stand, so the
 * layout must have settled before a call.
 */
#include "support/ScreenFit.h"

#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// Half a pixel of text metrics' rounding is no clip.
constexpr double SLACK = 1.0;

bool is_text(const QQuickItem& item) {
    // Goes by class name, so no private Qt header is needed, and QML types derived from Text match
    // too.
    return item.inherits("QQuickText");
}

bool shown(const QQuickItem& item) {
    if (!item.isVisible())
        return false;
    // isVisible() already takes the parents into account, but opacity() is the item's own value,
    // so the chain has to be walked.
    for (const QQuickItem* at = &item; at; at = at->parentItem())
        if (at->opacity() <= 0.01)
            return false;
    return true;
}

// Joins the object names from the outermost item inwards and skips unnamed ones; with no names at
// all the result is empty.
QString name_of(const QQuickItem& item) {
    QStringList path;
    for (const QQuickItem* at = &item; at; at = at->parentItem())
        if (!at->objectName().isEmpty())
            path.prepend(at->objectName());
    return path.join(QLatin1Char('/'));
}

std::string label_of(const QQuickItem& text) {
    return (QStringLiteral("\"") + text.property("text").toString().left(60) +
            QStringLiteral("\" (") + name_of(text) + QStringLiteral(")"))
        .toStdString();
}

bool is_flickable(const QQuickItem& item) {
    return item.inherits("QQuickFlickable");
}

QRectF scene_box(const QQuickItem& item) {
    return item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
}

void collect_texts(QQuickItem& item, std::vector<QQuickItem*>& texts) {
    // An invisible item hides its children as well, so the whole branch is left out.
    if (!item.isVisible())
        return;
    if (is_text(item) && !item.property("text").toString().trimmed().isEmpty() && shown(item))
        texts.push_back(&item);
    for (QQuickItem* child : item.childItems())
        collect_texts(*child, texts);
}

// The part of the window where a text is seen: its clipping scrolling pages cut it.
QRectF seen_area(const QQuickItem& text, const QRectF& window) {
    QRectF area = window;
    // Other clipping items don't narrow the area: check_clipped() has to see such a text in order
    // to report it.
    for (const QQuickItem* at = text.parentItem(); at; at = at->parentItem())
        if (is_flickable(*at))
            area &= scene_box(*at);
    return area;
}

// Reports at most one problem per text. The size checks come first, and the position is examined
// only if they find nothing.
void check_clipped(const QQuickItem& text, const QRectF& window, std::vector<FitProblem>& out) {
    const double width = text.width();
    const double height = text.height();
    const int wrap = text.property("wrapMode").toInt();
    const bool elides = text.property("elide").toInt() != Qt::ElideNone;
    const int size_mode = text.property("fontSizeMode").toInt();
    const double content_width = text.property("contentWidth").toDouble();
    const double content_height = text.property("contentHeight").toDouble();
    const double implicit_width = text.implicitWidth();
    const double implicit_height = text.implicitHeight();
    std::ostringstream detail;
    if (size_mode == 0) { // fixed size: a text that shrinks to fit is fitted by design
        // Without wrapping or eliding the implicit width must fit: 130 px in a width of 120 is
        // reported, 120.8 passes. With wrapping, content wider than the item means a word that
        // couldn't be broken. Height is judged only without a line limit, as Qt's default is the
        // largest int and a set limit cuts the text on purpose.
        if (wrap == 0 && !elides && implicit_width > width + SLACK)
            detail << "needs " << implicit_width << " px of its " << width << " px width";
        else if (wrap != 0 && content_width > width + SLACK)
            detail << "a word needs " << content_width << " px of its " << width << " px width";
        else if (!elides && std::max(implicit_height, content_height) > height + SLACK &&
                 text.property("maximumLineCount").toInt() >= 1000000)
            detail << "needs " << std::max(implicit_height, content_height) << " px of its "
                   << height << " px height";
    }
    // Out of the window or out of a box that clips and does not scroll.
    const QRectF drawn = drawn_text_rect(text);
    // A position of 0 means nothing has been written, so the stream doubles as the "problem found"
    // flag.
    if (detail.tellp() == 0) {
        // Once the walk upwards passes a Flickable, the boxes outside it and the window no longer
        // count, because scrolling can bring the text into view. Clipping boxes inside the page
        // still do.
        bool in_page = false;
        for (const QQuickItem* at = text.parentItem(); at && detail.tellp() == 0;
             at = at->parentItem()) {
            if (is_flickable(*at)) {
                in_page = true;
                continue;
            }
            if (!at->clip() || in_page)
                continue;
            const QRectF box = scene_box(*at);
            if (!box.adjusted(-SLACK, -SLACK, SLACK, SLACK).contains(drawn))
                detail << "runs out of the clipping " << name_of(*at).toStdString();
        }
        if (detail.tellp() == 0 && !in_page &&
            !window.adjusted(-SLACK, -SLACK, SLACK, SLACK).contains(drawn))
            detail << "runs out of the window";
    }
    if (detail.tellp() != 0)
        out.push_back({"clipped", label_of(text) + ": " + detail.str()});
}

bool is_ancestor(const QQuickItem& maybe, const QQuickItem& of) {
    // Starts at the parent, so an item is not its own ancestor.
    for (const QQuickItem* at = of.parentItem(); at; at = at->parentItem())
        if (at == &maybe)
            return true;
    return false;
}

// The topmost full-screen child with z of 50 or more that is shown: a dialog or an overlay.
QQuickItem* modal_layer(QQuickItem& screen) {
    QQuickItem* top = nullptr;
    for (QQuickItem* child : screen.childItems()) {
        if (!child->isVisible() || child->z() < 50 || child->width() < screen.width() - SLACK ||
            child->height() < screen.height() - SLACK)
            continue;
        // With equal z the later sibling wins, as Qt Quick paints it on top.
        if (!top || child->z() >= top->z())
            top = child;
    }
    return top;
}

} // namespace

QRectF drawn_text_rect(const QQuickItem& text) {
    // Capped at the item's size, so text that spills over its own box doesn't show here;
    // check_clipped() finds that from the implicit and content sizes.
    const double width = std::min(text.width(), text.property("contentWidth").toDouble());
    const double height = std::min(text.height(), text.property("contentHeight").toDouble());
    // The effective value takes mirrored layouts into account. For 80 px of content in an item 200
    // px wide, x is 120 when right-aligned, 60 when centred and 0 otherwise.
    const int horizontal = text.property("effectiveHorizontalAlignment").toInt();
    const int vertical = text.property("verticalAlignment").toInt();
    double x = 0;
    double y = 0;
    if (horizontal & Qt::AlignRight)
        x = text.width() - width;
    else if (horizontal & Qt::AlignHCenter)
        x = (text.width() - width) / 2;
    if (vertical & Qt::AlignBottom)
        y = text.height() - height;
    else if (vertical & Qt::AlignVCenter)
        y = (text.height() - height) / 2;
    return text.mapRectToScene(QRectF(x, y, width, height));
}

std::vector<FitProblem> fit_problems(QQuickItem& screen) {
    std::vector<FitProblem> problems;
    // A screen that is not in a window is measured against its own box.
    const QRectF window = screen.window() ? QRectF(QPointF(0, 0), QSizeF(screen.window()->size()))
                                          : scene_box(screen);
    QQuickItem* layer = modal_layer(screen);
    std::vector<QQuickItem*> texts;
    // Texts beneath a dialog are covered by it, so comparing them with the dialog's would give
    // false overlaps.
    collect_texts(layer ? *layer : screen, texts);

    struct Drawn {
        QQuickItem* text;
        QRectF box;
    };
    std::vector<Drawn> drawn;
    for (QQuickItem* text : texts) {
        // Only the part left in view takes part in the overlap test, so a text scrolled under a
        // header doesn't collide with it.
        const QRectF box = drawn_text_rect(*text) & seen_area(*text, window);
        if (box.width() <= SLACK || box.height() <= SLACK)
            continue; // scrolled out of its page
        check_clipped(*text, window, problems);
        drawn.push_back({text, box});
    }
    // Starting at i + 1 compares each pair once and no text with itself.
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            // Both directions must exceed the slack: boxes that share a strip 0.5 px wide are
            // merely touching.
            const QRectF both = drawn[i].box & drawn[j].box;
            if (both.width() <= SLACK || both.height() <= SLACK)
                continue;
            // A text nested in another belongs to it and may lie over it.
            if (is_ancestor(*drawn[i].text, *drawn[j].text) ||
                is_ancestor(*drawn[j].text, *drawn[i].text))
                continue;
            problems.push_back(
                {"overlap", label_of(*drawn[i].text) + " and " + label_of(*drawn[j].text)});
        }
    return problems;
}

namespace {

// Unlike collect_texts(), takes items of every type and ignores opacity.
void collect_shown(QQuickItem& item, std::vector<QQuickItem*>& items) {
    if (!item.isVisible())
        return;
    items.push_back(&item);
    for (QQuickItem* child : item.childItems())
        collect_shown(*child, items);
}

} // namespace

std::vector<FitProblem> scroll_problems(QQuickItem& screen) {
    std::vector<QQuickItem*> items;
    QQuickItem* layer = modal_layer(screen);
    collect_shown(layer ? *layer : screen, items);
    std::vector<FitProblem> problems;
    for (QQuickItem* page : items) {
        // Only vertical scrolling counts: a page 480 px high with 480.5 px of content needs no
        // hint, one with 600 px does.
        if (!is_flickable(*page) || !page->property("interactive").toBool() ||
            page->property("contentHeight").toDouble() <= page->height() + SLACK)
            continue;
        const bool hinted = std::any_of(items.begin(), items.end(), [&](QQuickItem* item) {
            // A hint is recognised by a `flickable` property that points to the page. Items
            // without that property give null, which matches no page. The hint has to be visible
            // and in the same layer, or it isn't among the items.
            return item->property("flickable").value<QObject*>() == page;
        });
        if (!hinted)
            problems.push_back(
                {"no scroll hint",
                 name_of(*page).toStdString() + " scrolls " +
                     std::to_string(int(page->property("contentHeight").toDouble())) + " px in " +
                     std::to_string(int(page->height())) + " px without a hint"});
    }
    return problems;
}

// Gives one line per problem and an empty string for none, ready for a test's failure message.
std::string describe(const std::vector<FitProblem>& problems) {
    std::string text;
    for (const FitProblem& problem : problems)
        text += problem.what + ": " + problem.detail + "\n";
    return text;
}
