#include "signing/rXML.h"

#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncFiles.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "registers/lookups/tXML.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/dbcontrols/KvnDBNavigator.h"
#include "ui/grid/KvnDBGrid.h"

#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using Atrybuty = QList<QPair<QString, QString>>;

constexpr int kTekstRola = Qt::UserRole;
constexpr int kArgumentyRola = Qt::UserRole + 1;
constexpr int kWartoscRola = Qt::UserRole + 2;

QString Pierwszy(const Atrybuty& atrybuty, std::initializer_list<const char*> nazwy) {
    for (const char* n : nazwy)
        for (const auto& a : atrybuty)
            if (a.first == QLatin1String(n))
                return a.second;
    return {};
}

bool Jest(const Atrybuty& atrybuty, std::initializer_list<const char*> nazwy) {
    for (const char* n : nazwy)
        for (const auto& a : atrybuty)
            if (a.first == QLatin1String(n))
                return true;
    return false;
}

Atrybuty AtrybutyWezla(const XmlNode& node) {
    Atrybuty wynik;
    if (node.IsElement())
        for (const XmlAttribute& a : node.Attributes())
            wynik << qMakePair(a.QualifiedName, a.Value);
    return wynik;
}

// The node's name as the tree shows it: an element or instruction by its name, the others by
// their kind.
QString NazwaWezla(const XmlNode& node) {
    switch (node.Kind()) {
    case XmlNodeKind::Element:
        return node.QualifiedName();
    case XmlNodeKind::ProcessingInstruction:
        return node.LocalName();
    case XmlNodeKind::Text:
        return QStringLiteral("#text");
    case XmlNodeKind::CData:
        return QStringLiteral("#cdata-section");
    case XmlNodeKind::Comment:
        return QStringLiteral("#comment");
    case XmlNodeKind::Other:
        break;
    }
    return {};
}

bool Tekstowy(const XmlNode& node) {
    return node.Kind() == XmlNodeKind::Text || node.Kind() == XmlNodeKind::CData;
}

// A comment, a text, or an element holding one text alone: a leaf whose value the memo shows.
bool WezelWartosci(const XmlNode& node, QString& wartosc) {
    if (node.Kind() == XmlNodeKind::Comment || Tekstowy(node)) {
        wartosc = node.Text();
        return true;
    }
    if (!node.IsElement())
        return false;
    const std::vector<XmlNode> dzieci = node.Children();
    if (dzieci.size() != 1 || !Tekstowy(dzieci.front()))
        return false;
    wartosc = dzieci.front().Text();
    return true;
}

// The declaration is a node of the document as the users know it: "xml" with its pseudo-attributes.
Atrybuty Deklaracja(const QByteArray& tekst) {
    static const QRegularExpression deklaracja(QStringLiteral("^\\x{FEFF}?\\s*<\\?xml\\s([^?]*)\\?>"));
    static const QRegularExpression atrybut(QStringLiteral("([A-Za-z]+)\\s*=\\s*[\"']([^\"']*)[\"']"));
    Atrybuty wynik;
    const auto m = deklaracja.match(QString::fromUtf8(tekst.left(300)));
    if (!m.hasMatch())
        return wynik;
    for (auto it = atrybut.globalMatch(m.captured(1)); it.hasNext();) {
        const auto a = it.next();
        wynik << qMakePair(a.captured(1), a.captured(2));
    }
    if (wynik.isEmpty())
        wynik << qMakePair(QStringLiteral("version"), QString());
    return wynik;
}

} // namespace

TrmkXML::TrmkXML(QWidget* parent) : QWidget(parent) {
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    auto* naglowek = new QWidget(this);
    naglowek->setObjectName(QStringLiteral("Naglowek"));
    auto* n = new QHBoxLayout(naglowek);
    n->setContentsMargins(0, 0, 0, 0);
    Plus = new QPushButton(QStringLiteral("+"), naglowek);
    Minus = new QPushButton(QStringLiteral("-"), naglowek);
    btnTekst = new QPushButton(QStringLiteral("Tekst"), naglowek);
    PanelTytulu = new QLabel(naglowek);
    PanelTytulu->setObjectName(QStringLiteral("PanelTytulu"));
    PanelTytulu->setAlignment(Qt::AlignCenter);
    ZapiszJako = new QPushButton(QStringLiteral("Zapisz do pliku"), naglowek);
    n->addWidget(Plus);
    n->addWidget(Minus);
    n->addWidget(btnTekst);
    n->addWidget(PanelTytulu, 1);
    n->addWidget(ZapiszJako);
    uklad->addWidget(naglowek);

    auto* splitter = new QSplitter(this);
    MainView = new QTreeWidget(splitter);
    MainView->setObjectName(QStringLiteral("MainView"));
    MainView->setHeaderHidden(true);
    MainView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* prawy = new QWidget(splitter);
    auto* p = new QVBoxLayout(prawy);
    p->setContentsMargins(0, 0, 0, 0);
    Strony = new QTabWidget(prawy);
    Argumenty = new KvnDataSet(this);
    Argumenty->setObjectName(QStringLiteral("Argumenty"));
    Argumenty->AddField(QStringLiteral("Nazwa"), KvnFieldType::String, 100);
    Argumenty->AddField(QStringLiteral("Wartosc"), KvnFieldType::String, 2000);
    Argumenty->CreateDataSet();
    Argumenty->SetLogChanges(false);
    srcArgumenty = new KvnDataSource(this);
    srcArgumenty->SetDataSet(Argumenty);
    grdArgumenty = new TKvnDBGrid(Strony);
    grdArgumenty->setObjectName(QStringLiteral("grdArgumenty"));
    grdArgumenty->SetDataSource(srcArgumenty);
    grdArgumenty->AddColumn(QStringLiteral("Nazwa"), QStringLiteral("Nazwa"));
    grdArgumenty->AddColumn(QStringLiteral("Wartosc"), QStringLiteral("Wartosc"));
    grdArgumenty->SetReadOnly(true);
    Strony->addTab(grdArgumenty, QStringLiteral("Argumenty"));
    auto* biezacy = new QWidget(Strony);
    biezacy->setObjectName(QStringLiteral("tsBiezacyArgument"));
    auto* b = new QVBoxLayout(biezacy);
    Nawigator = new TKvnDBNavigator(biezacy);
    Nawigator->SetDataSource(srcArgumenty);
    for (int i = TKvnDBNavigator::nbInsert; i < TKvnDBNavigator::nbCount; ++i)
        Nawigator->ButtonAt(TKvnDBNavigator::Button(i))->hide();
    b->addWidget(Nawigator);
    eNazwa = new TKvnDBEdit(biezacy);
    eNazwa->setObjectName(QStringLiteral("eNazwa"));
    eNazwa->SetDataSource(srcArgumenty);
    eNazwa->SetDataField(QStringLiteral("Nazwa"));
    eNazwa->SetReadOnly(true);
    b->addWidget(eNazwa);
    mWartosc = new TKvnDBMemo(biezacy);
    mWartosc->setObjectName(QStringLiteral("mWartosc"));
    mWartosc->SetDataSource(srcArgumenty);
    mWartosc->SetDataField(QStringLiteral("Wartosc"));
    mWartosc->SetReadOnly(true);
    b->addWidget(mWartosc, 1);
    Strony->addTab(biezacy, QStringLiteral("Bieżący argument"));
    p->addWidget(Strony, 1);
    Memo = new QPlainTextEdit(prawy);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->hide();
    p->addWidget(Memo, 1);
    splitter->addWidget(MainView);
    splitter->addWidget(prawy);
    uklad->addWidget(splitter, 1);

    connect(Plus, &QPushButton::clicked, this, &TrmkXML::PlusClick);
    connect(Minus, &QPushButton::clicked, this, &TrmkXML::MinusClick);
    connect(btnTekst, &QPushButton::clicked, this, [this] { RunReported([this] { TekstClick(); }); });
    connect(ZapiszJako, &QPushButton::clicked, this, [this] { RunReported([this] { ZapiszJakoClick(); }); });
    connect(MainView, &QTreeWidget::currentItemChanged, this, [this] {
        if (!FWCzasieOdczytu)
            PokazArgumenty();
    });
}

QString TrmkXML::Tytul() const {
    return PanelTytulu->text();
}

void TrmkXML::SetTytul(const QString& value) {
    PanelTytulu->setText(value);
}

bool TrmkXML::IsData() const {
    return MainView->topLevelItemCount() > 0;
}

bool TrmkXML::IsNode() const {
    return MainView->currentItem() != nullptr;
}

QString TrmkXML::Etykieta(const QString& name, const Atrybuty& a) {
    const QString ident = Pierwszy(
        a, {"id", "Id", "ID", "typ", "Typ", "TYP", "grupa", "Grupa", "GRUPA", "type", "Type", "TYPE"});
    QString nazwa = Pierwszy(a, {"nazwa", "Nazwa", "NAZWA", "name", "Name", "NAME"});
    if (!Jest(a, {"nazwa", "Nazwa", "NAZWA", "name", "Name", "NAME"})) {
        if (Jest(a, {"nazwisko", "Nazwisko", "NAZWISKO"})) {
            nazwa = Pierwszy(a, {"nazwisko", "Nazwisko", "NAZWISKO"});
            if (Jest(a, {"imie", "Imie", "IMIE"}))
                nazwa = Pierwszy(a, {"imie", "Imie", "IMIE"}) + u' ' + nazwa;
        } else {
            nazwa = Pierwszy(a, {"rodzaj", "Rodzaj", "RODZAJ", "DATA", "Data", "data"});
        }
    }
    const QString numer = Pierwszy(a, {"numer", "Numer", "NUMER"});
    QString reszta = nazwa;
    if (!reszta.trimmed().isEmpty() && !numer.trimmed().isEmpty())
        reszta += u' ';
    reszta += numer;
    QString tekst = ident;
    if (!tekst.trimmed().isEmpty() && !reszta.trimmed().isEmpty())
        tekst += QStringLiteral(" : ");
    tekst += reszta;
    return tekst.isEmpty() ? name : name + QStringLiteral(" (") + tekst + u')';
}

void TrmkXML::Wyczysc() {
    MainView->clear();
    Argumenty->EmptyDataSet();
    Memo->hide();
}

void TrmkXML::SetXML(const QByteArray& value) {
    FZrodlowyXML = value;
    FWCzasieOdczytu = true;
    auto koniec = qScopeGuard([this] { FWCzasieOdczytu = false; });
    FPodpisElektroniczny = false;
    FUTF = false;
    FTekst.clear();
    Wyczysc();
    if (value.trimmed().isEmpty())
        return;
    QByteArray tekst = value;
    tekst.replace("\r\n", "\n");
    const XmlDocument doc = XmlDocument::Parse(tekst);
    FTekst = doc.ToString();
    const Atrybuty deklaracja = Deklaracja(tekst);
    for (const auto& a : deklaracja)
        if (a.first == u"encoding")
            FUTF = a.second.toUpper() == u"UTF-8";
    const auto nowy = [this](QTreeWidgetItem* rodzic, const QString& nazwa, const Atrybuty& atrybuty) {
        auto* item = rodzic ? new QTreeWidgetItem(rodzic) : new QTreeWidgetItem(MainView);
        item->setText(0, Etykieta(nazwa, atrybuty));
        QStringList lista;
        for (const auto& a : atrybuty)
            lista << a.first << a.second;
        item->setData(0, kArgumentyRola, lista);
        return item;
    };
    std::function<void(const XmlNode&, QTreeWidgetItem*)> dodaj = [&](const XmlNode& node,
                                                                      QTreeWidgetItem* rodzic) {
        // Layout between elements is no node of the document as its users see it.
        if (node.Kind() == XmlNodeKind::Other || (Tekstowy(node) && node.Text().trimmed().isEmpty()))
            return;
        if (!FPodpisElektroniczny && node.IsElement()) {
            const QString lokalna = node.LocalName().toUpper();
            FPodpisElektroniczny = lokalna == u"SIGNATURE" || lokalna == u"AUTHSIGNATURE";
        }
        QTreeWidgetItem* item = nowy(rodzic, NazwaWezla(node), AtrybutyWezla(node));
        if (QString wartosc; WezelWartosci(node, wartosc)) {
            item->setData(0, kTekstRola, true);
            item->setData(0, kWartoscRola, wartosc);
            return;
        }
        for (const XmlNode& d : node.Children())
            dodaj(d, item);
    };
    if (!deklaracja.isEmpty())
        nowy(nullptr, QStringLiteral("xml"), deklaracja);
    for (const XmlNode& n : doc.TopNodes())
        dodaj(n, nullptr);
    for (int i = 0; i < std::min(2, MainView->topLevelItemCount()); ++i)
        if (QTreeWidgetItem* item = MainView->topLevelItem(i); item->childCount() > 0) {
            item->setExpanded(true);
            break;
        }
    PokazArgumenty();
}

void TrmkXML::SetPlikXML(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKvnError(QStringLiteral("Nie można odczytać pliku : ") + fileName);
    SetXML(file.readAll());
}

void TrmkXML::PokazArgumenty() {
    Argumenty->EmptyDataSet();
    QTreeWidgetItem* item = MainView->currentItem();
    if (!item) {
        Memo->hide();
        return;
    }
    const bool wartosc = item->data(0, kTekstRola).toBool();
    Memo->setVisible(wartosc);
    Memo->setPlainText(wartosc ? item->data(0, kWartoscRola).toString() : QString());
    Strony->setCurrentIndex(0);
    const QStringList lista = item->data(0, kArgumentyRola).toStringList();
    for (int i = 0; i + 1 < lista.size(); i += 2) {
        Argumenty->Append();
        Argumenty->FieldByName(QStringLiteral("Nazwa")).SetAsString(lista[i]);
        Argumenty->FieldByName(QStringLiteral("Wartosc")).SetAsString(lista[i + 1]);
        Argumenty->Post();
    }
    Argumenty->First();
}

void TrmkXML::PlusClick() {
    MainView->expandAll();
}

void TrmkXML::MinusClick() {
    MainView->collapseAll();
}

void TrmkXML::TekstClick() {
    if (FTekst.isEmpty())
        throw EKvnError(QStringLiteral("Brak danych"));
    PokazTekstXML(FTekst, true, QString());
}

void TrmkXML::ZapiszDoPliku(const QString& fileName) {
    if (FZrodlowyXML.isEmpty())
        throw EKvnError(QStringLiteral("Brak danych do zapisu"));
    SaveAnsiAsUTF8(FZrodlowyXML, fileName);
}

void TrmkXML::ZapiszJakoClick() {
    if (FZrodlowyXML.isEmpty())
        throw EKvnError(QStringLiteral("Brak danych do zapisu"));
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.setNameFilters({QStringLiteral("Pliki XML (*.xml)"), QStringLiteral("Wszystkie pliki (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString plik = dialog.selectedFiles().first();
    if (QFile::exists(plik) &&
        !Question(QStringLiteral("Wskazany plik istnieje\n\rCzy zapisać dane na jego miejsce ?")))
        return;
    ZapiszDoPliku(plik);
}
