#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

// The rows of the XML view over a parsed document, made when the view first asks for a node's
// children and labelled when a row is first shown; the document is the caller's and must outlive
// the model's reset to it. Layout between elements and nodes that are no part of the document as
// its users see it get no row; the XML declaration is the first row, "xml" with its
// pseudo-attributes, as the users know it.
class XmlTreeModel : public QAbstractItemModel {
public:
    using Atrybuty = QList<QPair<QString, QString>>;
    // The label of a row from its node name and its attributes.
    using Etykietowanie = std::function<QString(const QString& name, const Atrybuty& attributes)>;

    XmlTreeModel(Etykietowanie etykieta, QObject* parent = nullptr);

    // Shows the document (null: nothing), the declaration's attributes on a row of their own when
    // the text had one.
    void Ustaw(_xmlDoc* document, const Atrybuty& deklaracja, bool zDeklaracja);

    // The node of a row; null for the declaration.
    _xmlNode* Wezel(const QModelIndex& index) const;
    // The row's attributes in document order.
    Atrybuty AtrybutyWiersza(const QModelIndex& index) const;
    // A comment, a text, or an element holding one text alone: a leaf whose value the memo shows.
    bool JestWartoscia(const QModelIndex& index) const;
    QString Wartosc(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    static constexpr int kNiezbudowane = -1;

    struct Wiersz {
        _xmlNode* wezel = nullptr;
        int rodzic = -1;
        int numer = 0;
        int pierwszeDziecko = kNiezbudowane;
        int liczbaDzieci = 0;
        bool wartosc = false;
        bool maEtykiete = false;
        QString etykieta;
    };

    // The rows of the parent's children (-1: the top), made on first use.
    void Zbuduj(int rodzic) const;
    void DodajWiersz(_xmlNode* wezel, int rodzic) const;
    int Numer(const QModelIndex& index) const;

    Etykietowanie m_etykieta;
    _xmlDoc* m_dokument = nullptr;
    Atrybuty m_deklaracja;
    bool m_zDeklaracja = false;
    // The rows made so far; the children of one row stand together, in document order.
    mutable std::vector<Wiersz> m_wiersze;
    mutable int m_pierwszyGorny = kNiezbudowane;
    mutable int m_liczbaGornych = 0;
};
