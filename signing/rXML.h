#pragma once

#include "platform/xml/XmlDocument.h"

#include <QByteArray>
#include <QModelIndex>
#include <QString>
#include <QWidget>
#include <memory>

class KvnDataSet;
class KvnDataSource;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTreeView;
class TKvnDBEdit;
class TKvnDBGrid;
class TKvnDBMemo;
class TKvnDBNavigator;
class QPushButton;
class XmlTreeModel;

// The view of an XML document: its elements as a tree labelled with their identifying
// attributes, the attributes of the selected element as a list, the text of a value element
// below, the raw text on demand and the source saved to a file. It also tells whether the
// document carries an electronic signature.
//
// The tree is a model over the parsed document: rows and labels are made when the view asks for
// them, so a message of hundreds of thousands of elements opens as fast as it parses.
class TrmkXML : public QWidget {
    Q_OBJECT

public:
    explicit TrmkXML(QWidget* parent = nullptr);
    ~TrmkXML() override;

    QString Tytul() const;
    void SetTytul(const QString& value);
    // The source exactly as last given.
    const QByteArray& XML() const { return FZrodlowyXML; }
    // Parses and shows the text; a text that is not well-formed XML raises, the view stays empty.
    void SetXML(const QByteArray& value);
    // Loads the file as SetXML loads a text.
    void SetPlikXML(const QString& fileName);
    bool IsData() const;
    bool IsNode() const;
    // The selected row of the tree; invalid when none is.
    QModelIndex TreeNode() const;
    // The document's node of the selected row; null for none and for the declaration.
    XmlNode XMLNode() const;
    bool PodpisElektroniczny() const { return FPodpisElektroniczny; }
    bool UTF() const { return FUTF; }

    void PlusClick();
    void MinusClick();
    // "Tekst" and "Zapisz do pliku".
    void TekstClick();
    void ZapiszJakoClick();
    // Writes the source to the file as UTF-8, asking first when the file exists.
    void ZapiszDoPliku(const QString& fileName);

    QTreeView* MainView = nullptr;
    // The attributes of the selected node: Nazwa, Wartosc.
    KvnDataSet* Argumenty = nullptr;
    KvnDataSource* srcArgumenty = nullptr;
    TKvnDBGrid* grdArgumenty = nullptr;
    // "Bieżący argument": one attribute at a time.
    TKvnDBNavigator* Nawigator = nullptr;
    TKvnDBEdit* eNazwa = nullptr;
    TKvnDBMemo* mWartosc = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QTabWidget* Strony = nullptr;
    QLabel* PanelTytulu = nullptr;
    QPushButton* Plus = nullptr;
    QPushButton* Minus = nullptr;
    QPushButton* btnTekst = nullptr;
    QPushButton* ZapiszJako = nullptr;

    // The label of an element as the tree shows it.
    static QString Etykieta(const QString& name, const QList<QPair<QString, QString>>& attributes);

private:
    void Wyczysc();
    void PokazArgumenty();

    XmlDocument m_dokument;
    XmlTreeModel* m_drzewo = nullptr;
    QByteArray FZrodlowyXML;
    bool FWCzasieOdczytu = false;
    bool FPodpisElektroniczny = false;
    bool FUTF = false;
};
