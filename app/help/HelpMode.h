#pragma once

#include <QObject>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <optional>

class QKeyEvent;
class QWidget;

namespace tonaro {

// The modifiers that tell F1 from Shift+F1 and from the combinations help leaves alone.
Qt::KeyboardModifiers HelpKeyModifiers(const QKeyEvent& key);

// Click-for-help mode of one window. Entering captures the mouse, shows the help cursor and the
// status text "Select item to show help". While it lasts, a left click ends it and opens the topic
// at the clicked point, F1 ends it and opens the window's own topic, Escape only ends it, and every
// other key and mouse event is swallowed. Leaving restores the cursor and the status text.
class CHelpMode final : public QObject {
    Q_OBJECT

public:
    // The topic of a click at a global point; none ends the mode without help.
    using TopicAt = std::function<std::optional<uint32_t>(QPoint)>;
    using Topic = std::function<uint32_t()>;

    CHelpMode(QWidget& owner, TopicAt topicAt, Topic keyTopic);
    ~CHelpMode() override;

    bool IsActive() const { return active_; }
    void Enter();
    void Leave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FilterKey(QEvent* event);
    bool FilterMouse(QEvent* event);
    void LeaveAndShow(std::optional<uint32_t> topic);
    // Gives back the mouse and the cursor.
    void Release();

    QWidget& owner_;
    TopicAt topicAt_;
    Topic keyTopic_;
    bool active_ = false;
    int savedMessage_ = 0;
};

}  // namespace tonaro
