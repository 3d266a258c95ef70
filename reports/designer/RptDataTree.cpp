#include "reports/designer/RptDataTree.h"

#include "platform/data/KvnField.h"
#include "reports/designer/RptDesignCanvas.h"
#include "reports/designer/RptDesignDocument.h"
#include "reports/engine/RptComponent.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptReport.h"

#include <QMimeData>

RptDataTree::RptDataTree(const RptDesignDocument& document, const RptReport& report, QWidget* parent)
    : QTreeWidget(parent), m_document(document), m_report(report) {
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Nazwa"), QStringLiteral("Opis")});
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    Fill();
}

void RptDataTree::Fill() {
    clear();
    auto* data = new QTreeWidgetItem(this, {QStringLiteral("Dane")});
    for (const RptDataSource* source : m_report.DataSources()) {
        auto* node = new QTreeWidgetItem(data, {source->UserName()});
        node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (!source->DataSet())
            continue;
        for (const KvnField* field : source->DataSet()->Fields()) {
            auto* leaf = new QTreeWidgetItem(node, {field->FieldName()});
            leaf->setData(0, Qt::UserRole, source->UserName() + u'\n' + field->FieldName());
            leaf->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
    }

    auto* variables = new QTreeWidgetItem(this, {QStringLiteral("Zmienne")});
    for (const auto& child : m_document.Root().Children()) {
        if (child->Element() != QStringLiteral("variable"))
            continue;
        const QString category = child->Attr(QStringLiteral("category"));
        QTreeWidgetItem* node = category.isEmpty() ? variables : Child(variables, category);
        if (!node)
            node = new QTreeWidgetItem(variables, {category});
        const QString value = child->Attr(QStringLiteral("expression")).isEmpty()
                                  ? child->Attr(QStringLiteral("value"))
                                  : child->Attr(QStringLiteral("expression"));
        new QTreeWidgetItem(node, {child->Name(), value});
    }

    auto* system = new QTreeWidgetItem(this, {QStringLiteral("Wartości systemowe")});
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("Page"), QStringLiteral("numer strony")},
        {QStringLiteral("TotalPages"), QStringLiteral("liczba stron")},
        {QStringLiteral("Line"), QStringLiteral("numer wiersza w paśmie danych")},
        {QStringLiteral("Date"), QStringLiteral("data bieżąca")},
        {QStringLiteral("Time"), QStringLiteral("czas bieżący")}};
    for (const auto& value : values)
        new QTreeWidgetItem(system, {value.first, value.second});

    auto* functions = new QTreeWidgetItem(this, {QStringLiteral("Funkcje")});
    for (const RptReport::Function& function : m_report.Functions()) {
        const QString category = function.category.isEmpty() ? QStringLiteral("Inne") : function.category;
        QTreeWidgetItem* node = Child(functions, category);
        if (!node)
            node = new QTreeWidgetItem(functions, {category});
        auto* leaf = new QTreeWidgetItem(node, {function.declaration, function.description});
        leaf->setToolTip(0, function.declaration);
        leaf->setData(0, Qt::UserRole + 1, function.name);
    }
    data->setExpanded(true);
    variables->setExpanded(true);
    functions->setExpanded(true);
}

QTreeWidgetItem* RptDataTree::Branch(const QString& caption) const {
    const QList<QTreeWidgetItem*> found = findItems(caption, Qt::MatchExactly, 0);
    for (QTreeWidgetItem* item : found)
        if (!item->parent())
            return item;
    return nullptr;
}

QTreeWidgetItem* RptDataTree::Child(const QTreeWidgetItem* parent, const QString& text) {
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    return nullptr;
}

QStringList RptDataTree::mimeTypes() const {
    return {RptDesignCanvas::FieldMimeType};
}

QMimeData* RptDataTree::mimeData(const QList<QTreeWidgetItem*>& items) const {
    if (items.size() != 1 || items.first()->data(0, Qt::UserRole).toString().isEmpty())
        return nullptr;
    auto* mime = new QMimeData;
    mime->setData(RptDesignCanvas::FieldMimeType, items.first()->data(0, Qt::UserRole).toString().toUtf8());
    mime->setText(items.first()->data(0, Qt::UserRole).toString().replace(u'\n', u'.'));
    return mime;
}
