#include "FindWindow.h"

#include "Announcer.h"
#include "Form.h"
#include "QtBridge.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The list shows at most this many rows: a query of one letter matches hundreds of names.
constexpr int kShownRows = 200;
// How long typing pauses before the count is said: not a number for every letter.
constexpr int kSayCountAfterMs = 500;

class FindWindow : public QDialog
{
public:
    FindWindow(QWidget *over, const QString &title, TFindItems find)
        : QDialog(over, Qt::Dialog)
        , m_find(std::move(find))
    {
        setObjectName(QStringLiteral("FindWindow"));
        setWindowTitle(title);
        auto *layout = new QVBoxLayout(this);
        m_query = new QLineEdit(this);
        m_query->setObjectName(QStringLiteral("FindQuery"));
        m_query->setAccessibleName(title);
        m_query->setPlaceholderText(QStringLiteral("jméno, kód nebo znak"));
        m_query->setClearButtonEnabled(true);
        layout->addWidget(m_query);
        m_results = new QListWidget(this);
        m_results->setObjectName(QStringLiteral("FindResults"));
        m_results->setAccessibleName(QStringLiteral("Nalezené znaky"));
        m_results->setUniformItemSizes(true);
        // A row is the character, its names and its byte in six code pages: wrapped at the
        // window's width, not scrolled sideways out of sight.
        m_results->setWordWrap(true);
        m_results->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_results->setResizeMode(QListView::Adjust);
        m_results->setAlternatingRowColors(true); // where one row of two lines ends
        layout->addWidget(m_results);
        m_status = new QLabel(this);
        m_status->setObjectName(QStringLiteral("FindStatus"));
        layout->addWidget(m_status);
        m_sayCount = new QTimer(this);
        m_sayCount->setSingleShot(true);
        m_sayCount->setInterval(kSayCountAfterMs);
        connect(m_sayCount, &QTimer::timeout, this,
                [this] { Announcer::Announce(this, m_status->text()); });
        resize(720, 360);
        connect(m_query, &QLineEdit::textChanged, this, &FindWindow::Search);
        connect(m_query, &QLineEdit::returnPressed, this, [this] {
            if (m_results->count() > 0) {
                m_results->setCurrentRow(0);
                Copy(m_results->item(0));
            }
        });
        connect(m_results, &QListWidget::itemActivated, this, &FindWindow::Copy);
        m_results->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_results, &QListWidget::customContextMenuRequested, this, &FindWindow::ShowCopies);
        m_query->installEventFilter(this);
    }

    void Reopen()
    {
        show();
        raise();
        activateWindow();
        m_query->setFocus();
        m_query->selectAll();
    }

protected:
    // Down in the field goes to the list, as in a combo box.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_query && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && m_results->count() > 0) {
            m_results->setFocus();
            m_results->setCurrentRow(0);
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    void Search(const QString &query)
    {
        m_results->clear();
        m_found = m_find(FromQString(query));
        const size_t count = m_found.size();
        m_found.resize(std::min(m_found.size(), size_t(kShownRows)));
        for (const TFoundItem &found : m_found) {
            auto *item = new QListWidgetItem(ToQString(found.line), m_results);
            item->setData(Qt::UserRole, ToQString(found.copy));
        }
        if (query.trimmed().isEmpty()) {
            m_status->clear();
            m_sayCount->stop();
            return;
        }
        m_status->setText(count == 0 ? QStringLiteral("Nic nenalezeno")
                                     : QStringLiteral("Nalezeno: %1").arg(count));
        m_sayCount->start();
    }

    // The row's copies, at the pointer or, from the keyboard, at the current row.
    void ShowCopies(const QPoint &at)
    {
        QListWidgetItem *item = m_results->itemAt(at);
        if (!item)
            item = m_results->currentItem();
        const int row = item ? m_results->row(item) : -1;
        if (row < 0 || size_t(row) >= m_found.size())
            return;
        // Kept until the next, as the panes' menus are (MemoWidget::contextMenuEvent).
        delete m_menu;
        auto *menu = new QMenu(this);
        m_menu = menu;
        for (const auto &[caption, text] : m_found[size_t(row)].copies)
            // Qt takes an & for an accelerator's mark: "&ndash;" shows as itself.
            connect(menu->addAction(ToQString(caption).replace(u'&', QStringLiteral("&&"))),
                    &QAction::triggered, this,
                    [copied = ToQString(text)] { QGuiApplication::clipboard()->setText(copied); });
        const QRect shown = m_results->visualItemRect(item);
        menu->popup(
            m_results->viewport()->mapToGlobal(m_results->itemAt(at) ? at : shown.bottomLeft()));
        if (!menu->actions().isEmpty())
            menu->setActiveAction(menu->actions().front());
    }

    void Copy(QListWidgetItem *item)
    {
        if (!item)
            return;
        const QString copied = item->data(Qt::UserRole).toString();
        QGuiApplication::clipboard()->setText(copied);
        m_sayCount->stop();
        // The character as the row shows it: a control character by its abbreviation.
        m_status->setText(QStringLiteral("Zkopírováno: %1")
                              .arg(item->text().section(QStringLiteral(" · "), 0, 0)));
        Announcer::Announce(this, m_status->text());
    }

    TFindItems m_find;
    std::vector<TFoundItem> m_found; // what the list shows
    QPointer<QMenu> m_menu;
    QLineEdit *m_query;
    QListWidget *m_results;
    QLabel *m_status;   // what was found, or copied
    QTimer *m_sayCount; // says the count once typing pauses
};

} // namespace

void AttachFindWindow(TForm *form, const UnicodeString &title, TFindItems find)
{
    QWidget *window = form->Window();
    auto *shortcut = new QShortcut(QKeySequence::Find, window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window,
                     [window, title = ToQString(title), find = std::move(find),
                      shown = QPointer<FindWindow>()]() mutable {
                         if (!shown)
                             shown = new FindWindow(window, title, find);
                         shown->Reopen();
                     });
}
