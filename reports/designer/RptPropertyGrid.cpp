#include "reports/designer/RptPropertyGrid.h"

#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnField.h"
#include "reports/designer/RptDesignCheck.h"
#include "reports/designer/RptDesignDocument.h"
#include "reports/engine/RptComponent.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptReport.h"
#include "ui/forms/KvnModal.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool IsColour(const QString& attribute) {
    return attribute == QStringLiteral("color") || attribute == QStringLiteral("fill") ||
           attribute == QStringLiteral("framecolor");
}

bool IsExpression(const QString& attribute) {
    return attribute == QStringLiteral("condition") || attribute == QStringLiteral("outline") ||
           attribute == QStringLiteral("tag") || attribute == QStringLiteral("expression");
}

bool IsEvent(const QString& attribute) {
    return attribute.startsWith(QStringLiteral("on"));
}

QString UnitOf(const QString& attribute) {
    if (attribute == QStringLiteral("size"))
        return QStringLiteral(" pt");
    return QStringLiteral(" mm");
}

} // namespace

RptPropertyGrid::RptPropertyGrid(RptDesignDocument& document, const RptReport& report, QWidget* parent)
    : QTableWidget(0, 2, parent), m_document(document), m_report(report) {
    setHorizontalHeaderLabels({QStringLiteral("Właściwość"), QStringLiteral("Wartość")});
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::NoSelection);
}

QString RptPropertyGrid::Caption(const QString& attribute) {
    static const QHash<QString, QString> captions = {
        {QString(), QStringLiteral("Tekst")},
        {QStringLiteral("name"), QStringLiteral("Nazwa")},
        {QStringLiteral("description"), QStringLiteral("Opis")},
        {QStringLiteral("left"), QStringLiteral("Lewo")},
        {QStringLiteral("top"), QStringLiteral("Góra")},
        {QStringLiteral("width"), QStringLiteral("Szerokość")},
        {QStringLiteral("height"), QStringLiteral("Wysokość")},
        {QStringLiteral("kind"), QStringLiteral("Rodzaj")},
        {QStringLiteral("source"), QStringLiteral("Źródło danych")},
        {QStringLiteral("field"), QStringLiteral("Pole")},
        {QStringLiteral("format"), QStringLiteral("Format wyświetlania")},
        {QStringLiteral("halign"), QStringLiteral("Wyrównanie poziome")},
        {QStringLiteral("valign"), QStringLiteral("Wyrównanie pionowe")},
        {QStringLiteral("font"), QStringLiteral("Czcionka")},
        {QStringLiteral("size"), QStringLiteral("Rozmiar czcionki")},
        {QStringLiteral("color"), QStringLiteral("Kolor")},
        {QStringLiteral("fill"), QStringLiteral("Wypełnienie")},
        {QStringLiteral("frame"), QStringLiteral("Ramka")},
        {QStringLiteral("framecolor"), QStringLiteral("Kolor ramki")},
        {QStringLiteral("framewidth"), QStringLiteral("Grubość ramki")},
        {QStringLiteral("condition"), QStringLiteral("Warunek grupy")},
        {QStringLiteral("drilldown"), QStringLiteral("Grupa zwijana")},
        {QStringLiteral("expanddrilldown"), QStringLiteral("Grupa rozwinięta")},
        {QStringLiteral("masterfields"), QStringLiteral("Pola główne")},
        {QStringLiteral("detailfields"), QStringLiteral("Pola szczegółowe")},
        {QStringLiteral("expression"), QStringLiteral("Wyrażenie")},
        {QStringLiteral("category"), QStringLiteral("Kategoria")},
        {QStringLiteral("value"), QStringLiteral("Wartość")},
        {QStringLiteral("paper"), QStringLiteral("Papier")},
        {QStringLiteral("orientation"), QStringLiteral("Orientacja")},
        {QStringLiteral("leftmargin"), QStringLiteral("Margines lewy")},
        {QStringLiteral("topmargin"), QStringLiteral("Margines górny")},
        {QStringLiteral("rightmargin"), QStringLiteral("Margines prawy")},
        {QStringLiteral("bottommargin"), QStringLiteral("Margines dolny")},
        {QStringLiteral("wrap"), QStringLiteral("Zawijanie wierszy")},
        {QStringLiteral("grow"), QStringLiteral("Powiększanie")},
        {QStringLiteral("shrink"), QStringLiteral("Zmniejszanie")},
        {QStringLiteral("html"), QStringLiteral("Tekst HTML")},
        {QStringLiteral("bold"), QStringLiteral("Pogrubienie")},
        {QStringLiteral("italic"), QStringLiteral("Kursywa")},
        {QStringLiteral("underline"), QStringLiteral("Podkreślenie")},
        {QStringLiteral("linewidth"), QStringLiteral("Grubość linii")},
        {QStringLiteral("stretch"), QStringLiteral("Rozciąganie")},
        {QStringLiteral("visible"), QStringLiteral("Widoczny")},
        {QStringLiteral("tag"), QStringLiteral("Znacznik")},
        {QStringLiteral("outline"), QStringLiteral("Konspekt")},
        {QStringLiteral("keeptogether"), QStringLiteral("Grupa w całości")},
        {QStringLiteral("startnewpage"), QStringLiteral("Od nowej strony")},
        {QStringLiteral("reprint"), QStringLiteral("Powtarzanie na stronach")},
        {QStringLiteral("child"), QStringLiteral("Pasmo podrzędne")},
        {QStringLiteral("caption"), QStringLiteral("Tytuł")},
        {QStringLiteral("items"), QStringLiteral("Pozycje")},
        {QStringLiteral("modalresult"), QStringLiteral("Wynik")},
        {QStringLiteral("rowfield"), QStringLiteral("Pole wierszy")},
        {QStringLiteral("columnfield"), QStringLiteral("Pole kolumn")},
        {QStringLiteral("cellfield"), QStringLiteral("Pole sumowane")},
        {QStringLiteral("cellwidth"), QStringLiteral("Szerokość komórki")},
        {QStringLiteral("cellheight"), QStringLiteral("Wysokość komórki")},
        {QStringLiteral("onbeforeprint"), QStringLiteral("Przed drukiem")},
        {QStringLiteral("onafterdata"), QStringLiteral("Po odczycie danych")},
        {QStringLiteral("onstart"), QStringLiteral("Na początku")},
        {QStringLiteral("onstop"), QStringLiteral("Na końcu")}};
    return captions.value(attribute, attribute);
}

QString RptPropertyGrid::ChoiceCaption(const QString& value) {
    static const QHash<QString, QString> captions = {
        {QStringLiteral("left"), QStringLiteral("do lewej")},
        {QStringLiteral("center"), QStringLiteral("do środka")},
        {QStringLiteral("right"), QStringLiteral("do prawej")},
        {QStringLiteral("justify"), QStringLiteral("wyjustowany")},
        {QStringLiteral("top"), QStringLiteral("do góry")},
        {QStringLiteral("bottom"), QStringLiteral("do dołu")},
        {QStringLiteral("portrait"), QStringLiteral("pionowa")},
        {QStringLiteral("landscape"), QStringLiteral("pozioma")},
        {QStringLiteral("custom"), QStringLiteral("własny")},
        {QStringLiteral("title"), QStringLiteral("tytuł raportu")},
        {QStringLiteral("summary"), QStringLiteral("podsumowanie raportu")},
        {QStringLiteral("pageheader"), QStringLiteral("nagłówek strony")},
        {QStringLiteral("pagefooter"), QStringLiteral("stopka strony")},
        {QStringLiteral("columnheader"), QStringLiteral("nagłówek kolumny")},
        {QStringLiteral("masterdata"), QStringLiteral("dane główne")},
        {QStringLiteral("detaildata"), QStringLiteral("dane szczegółowe")},
        {QStringLiteral("subdetaildata"), QStringLiteral("dane podszczegółowe")},
        {QStringLiteral("header"), QStringLiteral("nagłówek danych")},
        {QStringLiteral("footer"), QStringLiteral("stopka danych")},
        {QStringLiteral("groupheader"), QStringLiteral("nagłówek grupy")},
        {QStringLiteral("groupfooter"), QStringLiteral("stopka grupy")},
        {QStringLiteral("child"), QStringLiteral("pasmo podrzędne")},
        {QStringLiteral("label"), QStringLiteral("etykieta")},
        {QStringLiteral("edit"), QStringLiteral("pole tekstowe")},
        {QStringLiteral("checkbox"), QStringLiteral("pole wyboru")},
        {QStringLiteral("combobox"), QStringLiteral("lista")},
        {QStringLiteral("date"), QStringLiteral("data")},
        {QStringLiteral("button"), QStringLiteral("przycisk")},
        {QStringLiteral("none"), QStringLiteral("brak")},
        {QStringLiteral("ok"), QStringLiteral("OK")},
        {QStringLiteral("cancel"), QStringLiteral("Anuluj")}};
    return captions.value(value, value);
}

RptComponent* RptPropertyGrid::Component() const {
    if (m_name == QStringLiteral("report"))
        return &m_document.Root();
    return m_document.Find(m_name);
}

void RptPropertyGrid::ShowComponent(const QString& name) {
    // Shown again after a change, the element keeps the focus on the property being edited, so
    // that Tab goes on from one property to the next.
    QString focused;
    bool hasFocus = false;
    for (int row = 0; row < rowCount() && name == m_name; ++row) {
        QWidget* editor = cellWidget(row, 1);
        if (editor && editor->isAncestorOf(QApplication::focusWidget())) {
            focused = item(row, 0)->data(Qt::UserRole).toString();
            hasFocus = true;
        }
    }
    m_name = name;
    setRowCount(0);
    const RptComponent* component = Component();
    if (!component)
        return;
    if (component->Element() == QStringLiteral("text") || component->Element() == QStringLiteral("richtext"))
        AddRow(QString(), MakeEditor(*component, QString()));
    for (const RptSchema::Attribute& attribute : component->Schema().attributes)
        AddRow(attribute.name, MakeEditor(*component, attribute.name));
    if (QWidget* editor = hasFocus ? Editor(focused) : nullptr) {
        QWidget* target = editor->findChild<QLineEdit*>();
        (target ? target : editor)->setFocus(Qt::OtherFocusReason);
    }
}

void RptPropertyGrid::AddRow(const QString& attribute, QWidget* editor) {
    const int row = rowCount();
    insertRow(row);
    auto* label = new QTableWidgetItem(Caption(attribute));
    label->setData(Qt::UserRole, attribute);
    label->setFlags(Qt::ItemIsEnabled);
    setItem(row, 0, label);
    editor->setObjectName(attribute.isEmpty() ? QStringLiteral("content") : attribute);
    setCellWidget(row, 1, editor);
}

QWidget* RptPropertyGrid::Editor(const QString& attribute) const {
    for (int row = 0; row < rowCount(); ++row)
        if (item(row, 0)->data(Qt::UserRole).toString() == attribute)
            return cellWidget(row, 1);
    return nullptr;
}

void RptPropertyGrid::Apply(const QString& attribute, const QString& value) {
    RptComponent* component = Component();
    if (!component)
        return;
    const QString current = attribute.isEmpty() ? component->Content() : component->Attr(attribute);
    if (current == value)
        return;
    if (attribute == QStringLiteral("name") && m_document.Find(value) &&
        m_document.Find(value) != component) {
        ShowMsg(QStringLiteral("Nazwa \"%1\" jest już użyta w raporcie").arg(value));
        return;
    }
    const QString name = m_name;
    try {
        m_document.Change(QStringLiteral("Właściwość %1").arg(Caption(attribute)), [&] {
            if (attribute.isEmpty())
                component->SetContent(value);
            else
                component->SetAttr(attribute, value);
            // The views follow the new name before they hear of the change.
            if (attribute == QStringLiteral("name") && name != QStringLiteral("report")) {
                m_name = value;
                emit Renamed(name, value);
            }
        });
    } catch (const EKvnError& error) {
        m_name = name;
        ShowMsg(error.Message());
    }
}

QWidget* RptPropertyGrid::MakeEditor(const RptComponent& component, const QString& attribute) {
    const QString value = attribute.isEmpty() ? component.Content() : component.Attr(attribute);
    if (attribute.isEmpty())
        return ContentEditor(value);
    const RptSchema::Attribute* schema = RptSchema::FindAttribute(component.Schema(), attribute);
    switch (schema->type) {
    case RptSchema::AttrType::Choice:
        return ComboEditor(attribute, value, schema->choices, false);
    case RptSchema::AttrType::Boolean: {
        auto* box = new QCheckBox;
        box->setChecked(value == QStringLiteral("true"));
        connect(box, &QCheckBox::toggled, this, [this, attribute](bool checked) {
            Apply(attribute, checked ? QStringLiteral("true") : QStringLiteral("false"));
        });
        return box;
    }
    case RptSchema::AttrType::Number: {
        auto* spin = new QDoubleSpinBox;
        spin->setDecimals(2);
        spin->setRange(-10000, 10000);
        const bool pixels = component.Element() == QStringLiteral("control") ||
                            component.Element() == QStringLiteral("dialogpage");
        spin->setSuffix(pixels ? QStringLiteral(" px") : UnitOf(attribute));
        spin->setValue(component.AttrNumber(attribute));
        spin->setKeyboardTracking(false);
        connect(spin, &QDoubleSpinBox::editingFinished, this,
                [this, spin, attribute] { Apply(attribute, QString::number(spin->value(), 'g', 10)); });
        return spin;
    }
    case RptSchema::AttrType::Text:
        break;
    }
    if (IsColour(attribute))
        return ColourEditor(attribute, value);
    if (attribute == QStringLiteral("frame"))
        return FrameEditor(value);
    if (attribute == QStringLiteral("font"))
        return ComboEditor(attribute, value, QFontDatabase::families(), true);
    if (attribute == QStringLiteral("source") || attribute == QStringLiteral("cellfield") ||
        attribute == QStringLiteral("rowfield") || attribute == QStringLiteral("columnfield") ||
        attribute == QStringLiteral("field")) {
        QStringList items;
        if (attribute == QStringLiteral("source")) {
            for (const RptDataSource* source : m_report.DataSources())
                items << source->UserName();
        } else if (const RptDataSource* source =
                       m_report.DataSource(component.Attr(QStringLiteral("source")));
                   source && source->DataSet()) {
            for (const KvnField* field : source->DataSet()->Fields())
                items << field->FieldName();
        }
        return ComboEditor(attribute, value, items, true);
    }
    if (attribute == QStringLiteral("format"))
        return ComboEditor(attribute, value,
                           {QString(), QStringLiteral("### ##0.00"), QStringLiteral("0.00"),
                            QStringLiteral("yyyy-mm-dd"), QStringLiteral("dd.mm.yyyy"),
                            QStringLiteral("yyyy-mm-dd hh:nn")},
                           true);
    if (IsExpression(attribute) || IsEvent(attribute))
        return CheckedEditor(attribute, value, IsEvent(attribute));
    return TextEditor(attribute, value);
}

QWidget* RptPropertyGrid::TextEditor(const QString& attribute, const QString& value) {
    auto* edit = new QLineEdit(value);
    connect(edit, &QLineEdit::editingFinished, this,
            [this, edit, attribute] { Apply(attribute, edit->text()); });
    return edit;
}

QWidget* RptPropertyGrid::ContentEditor(const QString& value) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(value);
    edit->setObjectName(QStringLiteral("edit"));
    // A line edit would lose the line breaks of a text of several lines: such a text is edited in
    // the window of its own.
    if (value.contains(u'\n')) {
        edit->setText(QString(value).replace(u'\n', QStringLiteral(" ⏎ ")));
        edit->setReadOnly(true);
    }
    auto* more = new QToolButton;
    more->setObjectName(QStringLiteral("more"));
    more->setText(QStringLiteral("…"));
    layout->addWidget(edit, 1);
    layout->addWidget(more);
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
        if (!edit->isReadOnly())
            Apply(QString(), edit->text());
    });
    connect(more, &QToolButton::clicked, this, [this] {
        const RptComponent* component = Component();
        if (!component)
            return;
        QDialog dialog(this);
        dialog.setWindowTitle(QStringLiteral("Tekst %1").arg(component->Name()));
        auto* dialogLayout = new QVBoxLayout(&dialog);
        auto* text = new QPlainTextEdit(component->Content(), &dialog);
        dialogLayout->addWidget(text);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
        dialogLayout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        const bool ok = KvnModal::Run(dialog, [](QWidget& window) {
            return static_cast<QDialog&>(window).exec() == QDialog::Accepted;
        });
        if (ok)
            Apply(QString(), text->toPlainText());
    });
    return box;
}

QWidget* RptPropertyGrid::CheckedEditor(const QString& attribute, const QString& value, bool statements) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(value);
    edit->setObjectName(QStringLiteral("edit"));
    auto* check = new QToolButton;
    check->setObjectName(QStringLiteral("check"));
    check->setText(QStringLiteral("Sprawdź"));
    layout->addWidget(edit, 1);
    layout->addWidget(check);
    connect(edit, &QLineEdit::editingFinished, this,
            [this, edit, attribute] { Apply(attribute, edit->text()); });
    connect(check, &QToolButton::clicked, this, [this, edit, statements] {
        const RptDesignCheck::Fault fault =
            statements ? RptDesignCheck::CheckStatements(edit->text())
                       : RptDesignCheck::CheckExpressionIn(m_document.Root(), m_report, m_name, edit->text());
        edit->setStyleSheet(fault.message.isEmpty() ? QString() : QStringLiteral("background: #ffc0c0"));
        edit->setToolTip(fault.message.isEmpty() ? QString() : fault.Text());
        ShowMsg(fault.message.isEmpty() ? QStringLiteral("Nie znaleziono błędów") : fault.Text());
    });
    return box;
}

QWidget* RptPropertyGrid::ColourEditor(const QString& attribute, const QString& value) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(value);
    edit->setObjectName(QStringLiteral("edit"));
    auto* choose = new QToolButton;
    choose->setText(QStringLiteral("…"));
    layout->addWidget(edit, 1);
    layout->addWidget(choose);
    connect(edit, &QLineEdit::editingFinished, this,
            [this, edit, attribute] { Apply(attribute, edit->text()); });
    connect(choose, &QToolButton::clicked, this, [this, edit, attribute] {
        QColorDialog dialog(QColor::fromString(edit->text()), this);
        const bool ok = KvnModal::Run(dialog, [](QWidget& window) {
            return static_cast<QDialog&>(window).exec() == QDialog::Accepted;
        });
        if (ok)
            Apply(attribute, dialog.currentColor().name());
    });
    return box;
}

QWidget* RptPropertyGrid::FrameEditor(const QString& value) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    const QList<QPair<QChar, QString>> sides = {{u'l', QStringLiteral("L")},
                                                {u't', QStringLiteral("G")},
                                                {u'r', QStringLiteral("P")},
                                                {u'b', QStringLiteral("D")}};
    QList<QCheckBox*> boxes;
    for (const auto& side : sides) {
        auto* check = new QCheckBox(side.second);
        check->setObjectName(QString(side.first));
        check->setChecked(value.contains(side.first));
        layout->addWidget(check);
        boxes << check;
    }
    for (QCheckBox* check : boxes)
        connect(check, &QCheckBox::toggled, this, [this, boxes] {
            QString frame;
            for (QCheckBox* side : boxes)
                if (side->isChecked())
                    frame += side->objectName();
            Apply(QStringLiteral("frame"), frame);
        });
    return box;
}

QWidget* RptPropertyGrid::ComboEditor(const QString& attribute, const QString& value,
                                      const QStringList& items, bool editable) {
    auto* combo = new QComboBox;
    combo->setEditable(editable);
    if (editable) {
        combo->addItems(items);
        if (combo->findText(value) < 0)
            combo->addItem(value);
        combo->setCurrentText(value);
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this,
                [this, combo, attribute] { Apply(attribute, combo->currentText()); });
        connect(combo, &QComboBox::activated, this,
                [this, combo, attribute] { Apply(attribute, combo->currentText()); });
        return combo;
    }
    // The format's choices are shown in Polish; the value stored stays the format's.
    for (const QString& item : items)
        combo->addItem(ChoiceCaption(item), item);
    combo->setCurrentIndex(std::max(0, int(combo->findData(value))));
    connect(combo, &QComboBox::activated, this,
            [this, combo, attribute] { Apply(attribute, combo->currentData().toString()); });
    return combo;
}
