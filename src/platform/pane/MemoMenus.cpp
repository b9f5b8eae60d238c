// The pane's context menu entries of the program's: copying a character's forms, and the
// entries that replace the selection (the encoding doctor's repairs, the table in a code page).
#include "Memo.h"

#include "BusyWork.h"
#include "MemoDocument.h"
#include "MemoWidget.h"
#include "QtBridge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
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
    AddReplaceMenu(menu, OnReplaceItems(MemoTextBetween(*m_widget->document(), from, to)), from,
                   to);
}

void TMemo::AddReplaceMenu(QMenu *menu, TMemoReplaceMenu replace, int from, int to)
{
    menu->addSeparator();
    if (replace.items.empty()) {
        menu->addAction(MenuText({replace.none, {}, {}, 0}))->setEnabled(false);
        return;
    }
    QMenu *submenu = menu->addMenu(MenuText({replace.caption, {}, {}, replace.accelerator}));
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
