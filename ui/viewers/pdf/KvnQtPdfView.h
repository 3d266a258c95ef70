#pragma once

#include "ui/viewers/KvnPdfView.h"

#include <QPointer>

class QPdfDocument;
class QPdfView;

// The PDF view over Qt PDF; the document belongs to the view's control.
class KvnQtPdfView : public KvnPdfView {
public:
    explicit KvnQtPdfView(QWidget* parent);
    ~KvnQtPdfView() override;

    QWidget* Widget() override;
    void MultiPage() override;
    void FitToWidth() override;
    QString LoadFile(const QString& fileName) override;
    QString LoadData(const QByteArray& data) override;
    int PageCount() const override;
    void Close() override;

private:
    QPointer<QPdfView> m_view;
    QPointer<QPdfDocument> m_document;
};
