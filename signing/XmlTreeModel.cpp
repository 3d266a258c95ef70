#include "signing/XmlTreeModel.h"

#include "platform/xml/XmlNode.h"

#include <libxml/tree.h>

namespace {

bool Tekstowy(const xmlNode* n) {
    return n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE;
}

// Text of nothing but layout: XML's own white space decides it cheaply; other white space the
// users would not see either, so text that is not plain ASCII is decoded to tell.
bool Pusty(const xmlNode* n) {
    bool ascii = true;
    for (const xmlChar* c = n->content; c && *c; ++c) {
        if (*c >= 0x80) {
            ascii = false;
            break;
        }
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r')
            return false;
    }
    if (ascii)
        return true;
    return QString::fromUtf8(reinterpret_cast<const char*>(n->content)).trimmed().isEmpty();
}

bool Widoczny(const xmlNode* n) {
    switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_PI_NODE:
    case XML_COMMENT_NODE:
        return true;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
        return !Pusty(n);
    default:
        return false;
    }
}

bool Wartosciowy(const xmlNode* n) {
    if (n->type == XML_COMMENT_NODE || Tekstowy(n))
        return true;
    return n->type == XML_ELEMENT_NODE && n->children && !n->children->next && Tekstowy(n->children);
}

// The node's name as the tree shows it: an element or instruction by its name, the others by
// their kind.
QString NazwaWezla(xmlNode* n) {
    switch (n->type) {
    case XML_ELEMENT_NODE:
        return XmlNode(n).QualifiedName();
    case XML_PI_NODE:
        return XmlNode(n).LocalName();
    case XML_TEXT_NODE:
        return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE:
        return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE:
        return QStringLiteral("#comment");
    default:
        return {};
    }
}

} // namespace

XmlTreeModel::XmlTreeModel(Etykietowanie etykieta, QObject* parent)
    : QAbstractItemModel(parent), m_etykieta(std::move(etykieta)) {}

void XmlTreeModel::Ustaw(xmlDoc* document, const Atrybuty& deklaracja, bool zDeklaracja) {
    beginResetModel();
    m_dokument = document;
    m_deklaracja = deklaracja;
    m_zDeklaracja = document && zDeklaracja;
    m_wiersze.clear();
    m_wiersze.shrink_to_fit();
    m_pierwszyGorny = kNiezbudowane;
    m_liczbaGornych = 0;
    endResetModel();
}

void XmlTreeModel::DodajWiersz(xmlNode* wezel, int rodzic) const {
    Wiersz w;
    w.wezel = wezel;
    w.rodzic = rodzic;
    w.wartosc = wezel && Wartosciowy(wezel);
    m_wiersze.push_back(std::move(w));
}

void XmlTreeModel::Zbuduj(int rodzic) const {
    if (!m_dokument)
        return;
    if (rodzic < 0 ? m_pierwszyGorny != kNiezbudowane : m_wiersze[rodzic].pierwszeDziecko != kNiezbudowane)
        return;
    const int poczatek = int(m_wiersze.size());
    xmlNode* dzieci = nullptr;
    if (rodzic < 0) {
        dzieci = m_dokument->children;
        if (m_zDeklaracja)
            DodajWiersz(nullptr, rodzic);
    } else if (const Wiersz& r = m_wiersze[rodzic]; r.wezel && !r.wartosc) {
        dzieci = r.wezel->children;
    }
    for (xmlNode* n = dzieci; n; n = n->next)
        if (Widoczny(n))
            DodajWiersz(n, rodzic);
    const int liczba = int(m_wiersze.size()) - poczatek;
    for (int i = 0; i < liczba; ++i)
        m_wiersze[poczatek + i].numer = i;
    if (rodzic < 0) {
        m_pierwszyGorny = poczatek;
        m_liczbaGornych = liczba;
    } else {
        m_wiersze[rodzic].pierwszeDziecko = poczatek;
        m_wiersze[rodzic].liczbaDzieci = liczba;
    }
}

int XmlTreeModel::Numer(const QModelIndex& index) const {
    return index.isValid() ? int(index.internalId()) : -1;
}

QModelIndex XmlTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return {};
    const int rodzic = Numer(parent);
    Zbuduj(rodzic);
    const int pierwszy = rodzic < 0 ? m_pierwszyGorny : m_wiersze[rodzic].pierwszeDziecko;
    const int liczba = rodzic < 0 ? m_liczbaGornych : m_wiersze[rodzic].liczbaDzieci;
    if (pierwszy == kNiezbudowane || row >= liczba)
        return {};
    return createIndex(row, 0, quintptr(pierwszy + row));
}

QModelIndex XmlTreeModel::parent(const QModelIndex& child) const {
    const int n = Numer(child);
    if (n < 0)
        return {};
    const int rodzic = m_wiersze[n].rodzic;
    return rodzic < 0 ? QModelIndex() : createIndex(m_wiersze[rodzic].numer, 0, quintptr(rodzic));
}

int XmlTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    const int rodzic = Numer(parent);
    Zbuduj(rodzic);
    return rodzic < 0 ? m_liczbaGornych : m_wiersze[rodzic].liczbaDzieci;
}

int XmlTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool XmlTreeModel::hasChildren(const QModelIndex& parent) const {
    const int n = Numer(parent);
    if (n < 0)
        return rowCount(parent) > 0;
    const Wiersz& w = m_wiersze[n];
    if (w.pierwszeDziecko != kNiezbudowane)
        return w.liczbaDzieci > 0;
    if (!w.wezel || w.wartosc)
        return false;
    // Asked of every row shown: the first child that gets a row answers it, nothing is built.
    for (const xmlNode* d = w.wezel->children; d; d = d->next)
        if (Widoczny(d))
            return true;
    return false;
}

Qt::ItemFlags XmlTreeModel::flags(const QModelIndex& index) const {
    const int n = Numer(index);
    if (n < 0)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_wiersze[n].wezel || m_wiersze[n].wartosc)
        f |= Qt::ItemNeverHasChildren;
    return f;
}

QVariant XmlTreeModel::data(const QModelIndex& index, int role) const {
    const int n = Numer(index);
    if (n < 0 || role != Qt::DisplayRole)
        return {};
    Wiersz& w = m_wiersze[n];
    if (!w.maEtykiete) {
        w.etykieta =
            m_etykieta(w.wezel ? NazwaWezla(w.wezel) : QStringLiteral("xml"), AtrybutyWiersza(index));
        w.maEtykiete = true;
    }
    return w.etykieta;
}

xmlNode* XmlTreeModel::Wezel(const QModelIndex& index) const {
    const int n = Numer(index);
    return n < 0 ? nullptr : m_wiersze[n].wezel;
}

XmlTreeModel::Atrybuty XmlTreeModel::AtrybutyWiersza(const QModelIndex& index) const {
    const int n = Numer(index);
    if (n < 0)
        return {};
    if (!m_wiersze[n].wezel)
        return m_deklaracja;
    Atrybuty wynik;
    const XmlNode wezel(m_wiersze[n].wezel);
    if (wezel.IsElement())
        for (const XmlAttribute& a : wezel.Attributes())
            wynik << qMakePair(a.QualifiedName, a.Value);
    return wynik;
}

bool XmlTreeModel::JestWartoscia(const QModelIndex& index) const {
    const int n = Numer(index);
    return n >= 0 && m_wiersze[n].wartosc;
}

QString XmlTreeModel::Wartosc(const QModelIndex& index) const {
    const int n = Numer(index);
    if (n < 0 || !m_wiersze[n].wartosc)
        return {};
    xmlNode* w = m_wiersze[n].wezel;
    return XmlNode(w->type == XML_ELEMENT_NODE ? w->children : w).Text();
}
