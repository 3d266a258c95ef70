#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

class KvnDataSet;
class KvnDataSource;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;
class TKvnDBEdit;
class TKvnDBGrid;
class TKvnDBMemo;
class TKvnDBNavigator;
class QTreeWidgetItem;
class QPushButton;

// The view of an XML document: its elements as a tree labelled with their identifying
// attributes, the attributes of the selected element as a list, the text of a value element
// below, the raw text on demand and the source saved to a file. It also tells whether the
// document carries an electronic signature.
class TrmkXML : public QWidget {
    Q_OBJECT

public:
    explicit TrmkXML(QWidget* parent = nullptr);

    QString Tytul() const;
    void SetTytul(const QString& value);
    // The source exactly as last given.
    const QByteArray& XML() const { return FZrodlowyXML; }
    // Parses and shows the text; a text that is not well-formed XML raises, the view stays empty.
    void SetXML(const QByteArray& value);
    void SetPlikXML(const QString& fileName);
    bool IsData() const;
    bool IsNode() const;
    bool PodpisElektroniczny() const { return FPodpisElektroniczny; }
    bool UTF() const { return FUTF; }

    void PlusClick();
    void MinusClick();
    // "Tekst" and "Zapisz do pliku".
    void TekstClick();
    void ZapiszDoPliku(const QString& fileName);

    QTreeWidget* MainView = nullptr;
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
    void ZapiszJakoClick();

    QByteArray FZrodlowyXML;
    QString FTekst;
    bool FWCzasieOdczytu = false;
    bool FPodpisElektroniczny = false;
    bool FUTF = false;
};
