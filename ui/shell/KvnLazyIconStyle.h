#pragma once

#include <QProxyStyle>

// The programs' style: the platform's own, except that the icons of the tool bars' and the menu
// bar's extension buttons are read from the style only when such a button is first drawn. The
// main window's menu bar asks for its icon when it is made, and the first picture read loads
// every image format plugin with the libraries under it, before the login dialog is up.
class TKvnLazyIconStyle : public QProxyStyle {
public:
    // Over the platform's style unless another is given (taken over).
    explicit TKvnLazyIconStyle(QStyle* base = nullptr) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
