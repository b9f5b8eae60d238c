/*
 * Speaks sentences through one undrawn object per window. Announce finds or makes the announcer
 * among the window's direct children, stores the sentence, emits the signal and then sends a show
 * event. A screen reader that follows up the event gets its interface from the factory here and
 * reads the stored sentence as the name.
 */
#include "Announcer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QWidget>

namespace {

// A notification with no parts of its own: its name is what it says.
class AnnouncerAccessible : public QAccessibleObject
{
public:
    explicit AnnouncerAccessible(Announcer *announcer) : QAccessibleObject(announcer) {}

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(Of()->Window());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? Of()->Text() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // Until its first sentence the notification reports itself invisible, as it has nothing to
        // say.
        state.invisible = Of()->Text().isEmpty();
        return state;
    }

private:
    Announcer *Of() const { return static_cast<Announcer *>(object()); }
};

QAccessibleInterface *AnnouncerAccessibleFor(const QString &, QObject *object)
{
    auto *announcer = qobject_cast<Announcer *>(object);
    return announcer ? new AnnouncerAccessible(announcer) : nullptr;
}

} // namespace

Announcer::Announcer(QWidget *window) : QObject(window)
{
    setObjectName(QStringLiteral("Announcer"));
}

QWidget *Announcer::Window() const
{
    return static_cast<QWidget *>(parent());
}

Announcer *Announcer::Of(QWidget *widget)
{
    // The factory is registered before an announcer is made here, and only once, since a static's
    // initialiser runs a single time.
    static const bool installed = (QAccessible::installFactory(&AnnouncerAccessibleFor), true);
    (void)installed;
    QWidget *window = widget->window();
    auto *announcer = window->findChild<Announcer *>(QString(), Qt::FindDirectChildrenOnly);
    return announcer ? announcer : new Announcer(window);
}

void Announcer::Announce(QWidget *widget, const QString &text)
{
    if (text.isEmpty())
        return;
    Announcer *announcer = Of(widget);
    // The text must be in place before the event, whose listeners ask for the name. The same
    // sentence said twice still sends two events.
    announcer->m_text = text;
    emit announcer->Announced(text);
    QAccessibleEvent event(announcer, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}
