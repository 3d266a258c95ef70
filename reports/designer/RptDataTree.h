#pragma once

#include <QTreeWidget>

class RptDesignDocument;
class RptReport;

// What expressions may use, as the designer offers it: the report's data sources with their
// fields (a field may be dragged onto a band), the variables by category, the system values and
// the functions the window registered, by category, with their declaration texts.
class RptDataTree : public QTreeWidget {
    Q_OBJECT

public:
    RptDataTree(const RptDesignDocument& document, const RptReport& report, QWidget* parent = nullptr);

    // Fills the tree anew from the report and the document's variables.
    void Fill();
    // The top node of a branch: "Dane", "Zmienne", "Wartości systemowe", "Funkcje".
    QTreeWidgetItem* Branch(const QString& caption) const;
    // A child of a node by its text; nullptr when there is none.
    static QTreeWidgetItem* Child(const QTreeWidgetItem* parent, const QString& text);

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;

private:
    const RptDesignDocument& m_document;
    const RptReport& m_report;
};
