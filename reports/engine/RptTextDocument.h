#pragma once

#include <QTextDocument>

// Rich text of a report object. Templates are shared between users, so the text may not reach
// anything outside itself: images and style sheets named in it are not loaded.
class RptTextDocument : public QTextDocument {
    Q_OBJECT

public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};
