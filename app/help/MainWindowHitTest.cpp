/*
 * Finds the help identifier for a global point on the main window. A point inside the client
 * rectangle goes to the widget there. The status bar and its size grip have fixed topics. Other
 * widgets go to ControlHelpId, which walks up the parents until a kHelpIdProperty value or a name
 * in kControls matches. A point on the frame outside the client area goes to NonClientHelpId,
 * which estimates the caption and its buttons from the two rectangles alone.
 */
#include "app/help/MainWindowHitTest.h"

#include <QMainWindow>
#include <QSizeGrip>
#include <QStatusBar>
#include <algorithm>
#include <iterator>

#include "app/common/ResourceIds.h"

namespace tonaro {

namespace {

using namespace ids;

struct ControlHelp {
    const char* objectName;
    uint32_t helpId;
};

// The command buttons carry their command's help identifier themselves (kHelpIdProperty).
constexpr ControlHelp kControls[] = {
    {"audioList", kHelpList},
    {"timeLabel", kHelpTimeLabel},
};

// The window manager draws the caption's buttons; they are taken to sit at its right end, one
// caption height wide each, in this order from the right.
constexpr int kCaptionButtons[] = {kHitCloseBox, kHitMaximizeBox, kHitMinimizeBox};

uint32_t NonClient(int hitCode) {
    return kHelpNonClientBase + uint32_t(hitCode);
}

bool IsWithin(const QWidget* widget, const QWidget* ancestor) {
    return ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}

}  // namespace

uint32_t CMainWindowHitTest::HelpIdAt(const QMainWindow& frame, QPoint point) {
    // This is the client rectangle in global coordinates; frameGeometry is larger because it adds
    // the title bar and borders.
    const QRect client(frame.mapToGlobal(QPoint(0, 0)), frame.size());
    if (!client.contains(point)) {
        return frame.frameGeometry().contains(point) ? NonClientHelpId(frame.frameGeometry(), client, point)
                                                     : kHelpNothing;
    }
    const QWidget* widget = frame.childAt(frame.mapFromGlobal(point));
    // Only the window's own status bar counts, not one nested inside a child widget.
    const auto* statusBar = frame.findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (IsWithin(widget, statusBar)) {
        return qobject_cast<const QSizeGrip*>(widget) ? kHelpSizeBox : kHelpStatusBar;
    }
    return ControlHelpId(widget);
}

uint32_t CMainWindowHitTest::ControlHelpId(const QWidget* widget) {
    // The walk stops after the first top-level widget, so it never climbs out of the window.
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        // A command's button carries the identifier of its command's row.
        if (const QVariant own = widget->property(kHelpIdProperty); own.isValid()) return own.toUInt();
        const QString name = widget->objectName();
        const auto found = std::find_if(std::begin(kControls), std::end(kControls),
                                        [&name](const ControlHelp& control) { return name == control.objectName; });
        if (found != std::end(kControls)) return found->helpId;
    }
    return kHelpNothing;
}

uint32_t CMainWindowHitTest::NonClientHelpId(const QRect& frame, const QRect& client, QPoint point) {
    // The left border width stands in for every frame edge; a negative difference counts as zero.
    const int border = std::max(client.left() - frame.left(), 0);
    const int captionTop = frame.top() + border;
    const bool inCaption = point.y() >= captionTop && point.y() < client.top() && point.x() >= client.left() &&
                           point.x() <= client.right();
    // Points beside or below the client area, or in the top border above captionTop, count as a
    // sizing edge.
    if (!inCaption) return kHelpSizeBox;  // a sizing edge
    // Buttons are taken as square, as wide as the caption is high; the minimum of 1 prevents
    // division by zero.
    const int buttonWidth = std::max(client.top() - captionTop, 1);
    // For example, with a 30-pixel caption, a point 70 pixels left of client.right() gives 70/30 =
    // 2, the minimize box; at 95 pixels it gives 3, which falls through to the caption itself.
    const auto fromRight = std::size_t((client.right() - point.x()) / buttonWidth);
    return NonClient(fromRight < std::size(kCaptionButtons) ? kCaptionButtons[fromRight] : kHitCaption);
}

}  // namespace tonaro
