#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The state of the viewer's check box when it was last closed with OK; false when it was closed
// otherwise.
inline bool ZaznaczenieCheckBoxa = false;

// "Przeglądarka": shows a received XML text with an optional check box. The web view and the
// stylesheet transformation are not part of this window yet; XML is shown as text.
class TtekstXML : public QDialog {
    Q_OBJECT

public:
    explicit TtekstXML(QWidget* parent = nullptr);

    void UstawTekst(const QString& text);
    void UstawCheckBox(const QString& caption);

    QPlainTextEdit* Tekst = nullptr;
    QLabel* Postep = nullptr;
    QCheckBox* CheckBox = nullptr;
    QPushButton* btnOK = nullptr;
};

// Shows the XML text; true when the window was closed with OK. An empty caption hides the box.
bool PokazTekstXML(const QString& AXml, bool AUtf8, const QString& ANazwaCheckBox);
