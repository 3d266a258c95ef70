#pragma once

#include "platform/os/KvnPartLibrary.h"

#include <QLabel>
#include <memory>

// What a window shows from a part (a web page, a PDF document, a film) goes through an interface
// `View` with a control to lay out; the part makes the view by its entry point. Where the part
// cannot be opened, the window opens all the same with `Missing` in place of the view: a label
// telling why, the rest of the interface doing nothing. Header only: it is used where Qt Widgets
// are linked.

template <typename View> class KvnMissingPartView : public View {
public:
    KvnMissingPartView(QWidget* parent, const QString& message) : m_label(new QLabel(message, parent)) {
        m_label->setWordWrap(true);
        m_label->setAlignment(Qt::AlignCenter);
    }

    QWidget* Widget() override { return m_label; }

private:
    QLabel* m_label;
};

template <typename View, typename Missing>
std::unique_ptr<View> KvnCreatePartView(const QString& part, const char* entry, const QString& what,
                                        QWidget* parent) {
    using Create = View* (*)(QWidget*);
    QString error;
    const auto create = reinterpret_cast<Create>(KvnPartLibrary::TryResolve(part, entry, what, error));
    if (!create)
        return std::make_unique<Missing>(parent, error);
    return std::unique_ptr<View>(create(parent));
}
