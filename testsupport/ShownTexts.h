#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QWidget>

// What window tests check of the captions a person sees: a mnemonic marker left in a text that
// Qt shows as it stands, a button cut below its text, a grid column narrower than its title.
namespace KvnShownTexts {

// An '&' that marks an accelerator: followed by a letter or digit ("&&" is a shown ampersand).
inline bool HasMnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        if (text.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        if (text.at(i + 1).isLetterOrNumber())
            return true;
    }
    return false;
}

inline QString Describe(const QWidget& widget, const QString& text) {
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(widget.metaObject()->className()), widget.objectName(), text);
}

// The widgets of the window that the window shows.
inline QList<QWidget*> Shown(QWidget& root) {
    QList<QWidget*> widgets;
    for (QWidget* widget : root.findChildren<QWidget*>())
        if (widget->isVisibleTo(&root))
            widgets << widget;
    return widgets;
}

// The widgets the window shows on one of its pages: a page of a tab or stack that is not the
// current one counts, as a click on its tab shows it.
inline QList<QWidget*> ShownOnAPage(QWidget& root) {
    QList<QWidget*> widgets;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        bool shown = true;
        for (QWidget* w = widget; shown && w && w != &root; w = w->parentWidget())
            shown = !w->isHidden() || qobject_cast<QStackedWidget*>(w->parentWidget());
        if (shown)
            widgets << widget;
    }
    return widgets;
}

// Texts Qt draws without taking '&' for an accelerator: labels without a buddy, grid and list
// column titles, window and dock titles.
inline QStringList RawMnemonics(QWidget& root) {
    QStringList found;
    const auto check = [&found](const QWidget& widget, const QString& text) {
        if (HasMnemonic(text))
            found << Describe(widget, text);
    };
    check(root, root.windowTitle());
    for (QWidget* widget : ShownOnAPage(root)) {
        if (widget->isWindow() || qobject_cast<QDockWidget*>(widget))
            check(*widget, widget->windowTitle());
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->buddy() &&
                                                         label->textFormat() != Qt::RichText &&
                                                         !Qt::mightBeRichText(label->text()))
            check(*label, label->text());
        if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
            for (int c = 0; c < view->model()->columnCount(); ++c)
                check(*view, view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        }
    }
    return found;
}

// Buttons drawn narrower than their text needs.
inline QStringList NarrowButtons(QWidget& root) {
    QStringList found;
    for (QWidget* widget : Shown(root))
        if (auto* button = qobject_cast<QAbstractButton*>(widget);
            button && !button->text().isEmpty() && button->width() < button->sizeHint().width())
            found << Describe(*button, button->text()) +
                         QStringLiteral(" %1 < %2").arg(button->width()).arg(button->sizeHint().width());
    return found;
}

// Shown grid columns narrower than their titles.
inline QStringList NarrowColumns(QWidget& root) {
    QStringList found;
    for (QWidget* widget : Shown(root)) {
        auto* view = qobject_cast<QAbstractItemView*>(widget);
        QHeaderView* header = view ? view->findChild<QHeaderView*>() : nullptr;
        if (!header || header->orientation() != Qt::Horizontal || !header->isVisibleTo(&root) ||
            !view->model())
            continue;
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c) || header->sectionSize(c) == 0)
                continue;
            const QString title = view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            const int needed = header->fontMetrics().horizontalAdvance(title);
            if (header->sectionSize(c) < needed)
                found << Describe(*view, title) +
                             QStringLiteral(" %1 < %2").arg(header->sectionSize(c)).arg(needed);
        }
    }
    return found;
}

} // namespace KvnShownTexts
