#pragma once

#include <QString>
#include <QTableWidget>

class RptComponent;
class RptDesignDocument;
class RptReport;

// The properties of one element with an editor by kind: text, size in millimetres, font, colour,
// alignment and other choices, frames, data source and field, display format, expressions and
// events with a check. Each edit is one step of the document's history; a value the format does
// not take is refused with its message and the element stays as it was.
class RptPropertyGrid : public QTableWidget {
    Q_OBJECT

public:
    // The report gives the data sources and their fields offered for "source" and "field".
    RptPropertyGrid(RptDesignDocument& document, const RptReport& report, QWidget* parent = nullptr);

    // Shows the element of that name (nothing for an empty name).
    void ShowComponent(const QString& name);
    const QString& ComponentName() const { return m_name; }
    // The editor of an attribute ("" for the element's text); nullptr when it is not shown.
    QWidget* Editor(const QString& attribute) const;
    // Sets an attribute ("" for the element's text) as an editor would.
    void Apply(const QString& attribute, const QString& value);
    // The label shown for an attribute.
    static QString Caption(const QString& attribute);
    // The label shown for a value of a choice ("left" is "do lewej").
    static QString ChoiceCaption(const QString& value);

signals:
    // The element shown got another name.
    void Renamed(const QString& from, const QString& to);

private:
    RptComponent* Component() const;
    QWidget* MakeEditor(const RptComponent& component, const QString& attribute);
    QWidget* TextEditor(const QString& attribute, const QString& value);
    // The text of a text object: one line in place, several in a window of their own.
    QWidget* ContentEditor(const QString& value);
    QWidget* CheckedEditor(const QString& attribute, const QString& value, bool statements);
    QWidget* ColourEditor(const QString& attribute, const QString& value);
    QWidget* FrameEditor(const QString& value);
    QWidget* ComboEditor(const QString& attribute, const QString& value, const QStringList& items,
                         bool editable);
    void AddRow(const QString& attribute, QWidget* editor);

    RptDesignDocument& m_document;
    const RptReport& m_report;
    QString m_name;
};
