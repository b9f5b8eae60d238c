// The pane's context menu entries of the program's: copying a character's forms, and the
// entries that replace the selection (the encoding doctor's repairs, the table in a code page).
#include "Memo.h"

#include "BusyWork.h"
#include "MemoDocument.h"
#include "MemoWidget.h"
#include "QtBridge.h"

#include <QClipboard>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <optional>

namespace {

// A caption as a menu shows it: Qt takes an & for the mark of an accelerator.
QString MenuText(const TMemoCopyItem &item)
{
    QString text = ToQString(item.caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
    const qsizetype at =
        item.accelerator ? text.indexOf(QChar(item.accelerator), 0, Qt::CaseInsensitive) : -1;
    if (at >= 0)
        text.insert(at, QLatin1Char('&'));
    return text;
}

void AddItems(const std::vector<TMemoCopyItem> &items, QMenu *menu)
{
    for (const TMemoCopyItem &item : items) {
        if (!item.submenu.empty()) {
            AddItems(item.submenu, menu->addMenu(MenuText(item)));
            continue;
        }
        const QString text = ToQString(item.text);
        QObject::connect(menu->addAction(MenuText(item)), &QAction::triggered, menu,
                         [text] { QGuiApplication::clipboard()->setText(text); });
    }
}

} // namespace

void TMemo::AddCopyItems(int position, QMenu *menu) const
{
    if (!OnCopyItems || position < 0)
        return;
    const QTextBlock block = m_widget->document()->findBlock(position);
    const std::vector<TMemoCopyItem> items =
        OnCopyItems(MemoBlockText(block), block.blockNumber(),
                    static_cast<size_t>(position - block.position()));
    if (items.empty())
        return;
    menu->addSeparator();
    AddItems(items, menu);
}

namespace {

// How much of a pane's text is read between two events while the menu is open: a few
// milliseconds' work.
constexpr int kSlice = 1 << 15;

// The text between two positions, read a slice at a time between events so that the window
// answers while a long text is read, then handed to `ask` on a thread; the answer goes to
// `answered`. It stops, unanswered, when the menu closes (the text may change after).
class SlicedAsk : public QObject
{
public:
    SlicedAsk(QMenu *menu, const QTextDocument &document, int from, int to, TMemoReplaceEvent ask,
              std::function<void(TMemoReplaceMenu)> answered)
        : QObject(menu)
        , m_document(document)
        , m_at(from)
        , m_to(to)
        , m_ask(std::move(ask))
        , m_answered(std::move(answered))
    {
        QObject::connect(menu, &QMenu::aboutToHide, this, &QObject::deleteLater);
        QObject::connect(&m_slices, &QTimer::timeout, this, [this] { Slice(); });
        Slice();
        if (m_at < m_to)
            m_slices.start(0);
    }

private:
    void Slice()
    {
        const int end = std::min(m_to, m_at + kSlice);
        m_text += MemoTextBetween(m_document, m_at, end);
        m_at = end;
        if (m_at < m_to)
            return;
        m_slices.stop();
        auto *answer = new QFutureWatcher<TMemoReplaceMenu>(this);
        QObject::connect(answer, &QFutureWatcherBase::finished, this,
                         [this, answer] { m_answered(answer->result()); });
        answer->setFuture(
            QtConcurrent::run([ask = m_ask, text = std::move(m_text)] { return ask(text); }));
    }

    const QTextDocument &m_document;
    int m_at;
    int m_to;
    UnicodeString m_text;
    TMemoReplaceEvent m_ask;
    std::function<void(TMemoReplaceMenu)> m_answered;
    QTimer m_slices;
};

} // namespace

void TMemo::AddReplaceItems(QMenu *menu)
{
    if (!OnReplaceItems)
        return;
    const QTextCursor cursor = m_widget->textCursor();
    int from = cursor.selectionStart();
    int to = cursor.selectionEnd();
    if (from == to) {
        from = 0;
        to = m_widget->document()->characterCount() - 1;
    }
    if (ReplaceItemsAsking.empty()) {
        AddReplaceMenu(menu, OnReplaceItems(MemoTextBetween(*m_widget->document(), from, to)), from,
                       to);
        return;
    }
    // Asked on a thread, so that the menu opens at once whatever the pane holds: the entry says
    // so until the answer comes.
    menu->addSeparator();
    QAction *asking = menu->addAction(MenuText({ReplaceItemsAsking, {}, {}, 0}));
    asking->setEnabled(false);
    new SlicedAsk(menu, *m_widget->document(), from, to, OnReplaceItems,
                  [this, menu, asking, from, to](TMemoReplaceMenu answer) {
                      AddReplaceMenu(menu, std::move(answer), from, to, asking);
                  });
}

void TMemo::AddReplaceMenu(QMenu *menu, TMemoReplaceMenu replace, int from, int to, QAction *asking)
{
    if (!asking)
        menu->addSeparator();
    if (replace.items.empty()) {
        const QString none = MenuText({replace.none, {}, {}, 0});
        if (asking)
            asking->setText(none);
        else
            menu->addAction(none)->setEnabled(false);
        return;
    }
    auto *submenu = new QMenu(MenuText({replace.caption, {}, {}, replace.accelerator}), menu);
    if (asking) {
        menu->insertMenu(asking, submenu);
        menu->removeAction(asking);
        delete asking;
    } else {
        menu->addMenu(submenu);
    }
    for (TMemoReplaceItem &item : replace.items) {
        QObject::connect(submenu->addAction(MenuText({item.caption, {}, {}, 0})),
                         &QAction::triggered, m_widget,
                         [this, from, to, make = std::move(item.text)] {
                             const BusyWork work;
                             if (std::optional<UnicodeString> text =
                                     make(MemoTextBetween(*m_widget->document(), from, to));
                                 text && m_widget->InsertText(from, to, *text))
                                 TellNews();
                         });
    }
}
