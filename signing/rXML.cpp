#include "signing/rXML.h"

#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncFiles.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "registers/lookups/tXML.h"
#include "signing/XmlTreeModel.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/dbcontrols/KvnDBNavigator.h"
#include "ui/forms/KvnModal.h"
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
#include <QSaveFile>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <libxml/tree.h>

namespace {

using Atrybuty = QList<QPair<QString, QString>>;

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

// One walk of the whole document at load: the flag must not wait for rows to be shown.
bool MaPodpis(const xmlNode* n) {
    while (n) {
        if (n->type == XML_ELEMENT_NODE && (xmlStrcasecmp(n->name, BAD_CAST "signature") == 0 ||
                                            xmlStrcasecmp(n->name, BAD_CAST "authsignature") == 0))
            return true;
        if (n->children && n->type == XML_ELEMENT_NODE) {
            n = n->children;
            continue;
        }
        while (n && !n->next)
            n = n->parent && n->parent->type == XML_ELEMENT_NODE ? n->parent : nullptr;
        if (n)
            n = n->next;
    }
    return false;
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
    MainView = new QTreeView(splitter);
    MainView->setObjectName(QStringLiteral("MainView"));
    MainView->setHeaderHidden(true);
    MainView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows of one height let the view lay out an expanded node of many thousand children
    // without asking each for its size.
    MainView->setUniformRowHeights(true);
    m_drzewo = new XmlTreeModel(&TrmkXML::Etykieta, this);
    MainView->setModel(m_drzewo);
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
    grdArgumenty->AddColumn(QStringLiteral("Wartosc"), QStringLiteral("Wartość"));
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
    connect(MainView->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!FWCzasieOdczytu)
            PokazArgumenty();
    });
}

TrmkXML::~TrmkXML() {
    // The model points into the document: it lets go first.
    m_drzewo->Ustaw(nullptr, {}, false);
}

QString TrmkXML::Tytul() const {
    return PanelTytulu->text();
}

void TrmkXML::SetTytul(const QString& value) {
    PanelTytulu->setText(value);
}

bool TrmkXML::IsData() const {
    return m_drzewo->rowCount() > 0;
}

bool TrmkXML::IsNode() const {
    return MainView->currentIndex().isValid();
}

QModelIndex TrmkXML::TreeNode() const {
    return MainView->currentIndex();
}

XmlNode TrmkXML::XMLNode() const {
    return XmlNode(m_drzewo->Wezel(MainView->currentIndex()));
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
    m_drzewo->Ustaw(nullptr, {}, false);
    m_dokument = XmlDocument();
    Argumenty->EmptyDataSet();
    Memo->hide();
}

void TrmkXML::SetXML(const QByteArray& value) {
    FWCzasieOdczytu = true;
    auto koniec = qScopeGuard([this] { FWCzasieOdczytu = false; });
    FZrodlowyXML.clear();
    FPodpisElektroniczny = false;
    FUTF = false;
    Wyczysc();
    if (value.trimmed().isEmpty()) {
        FZrodlowyXML = value;
        return;
    }
    // Text that does not parse leaves nothing of itself in the frame.
    m_dokument = XmlDocument::Parse(value.contains('\r') ? QByteArray(value).replace("\r\n", "\n") : value);
    FZrodlowyXML = value;
    FPodpisElektroniczny = MaPodpis(m_dokument.Raw()->children);
    const Atrybuty deklaracja = Deklaracja(value);
    for (const auto& a : deklaracja)
        if (a.first == u"encoding")
            FUTF = a.second.toUpper() == u"UTF-8";
    m_drzewo->Ustaw(m_dokument.Raw(), deklaracja, !deklaracja.isEmpty());
    for (int i = 0; i < std::min(2, m_drzewo->rowCount()); ++i)
        if (const QModelIndex gorny = m_drzewo->index(i, 0); m_drzewo->hasChildren(gorny)) {
            MainView->expand(gorny);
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
    const QModelIndex biezacy = MainView->currentIndex();
    if (!biezacy.isValid()) {
        Memo->hide();
        return;
    }
    const bool wartosc = m_drzewo->JestWartoscia(biezacy);
    Memo->setVisible(wartosc);
    Memo->setPlainText(wartosc ? m_drzewo->Wartosc(biezacy) : QString());
    Strony->setCurrentIndex(0);
    for (const auto& a : m_drzewo->AtrybutyWiersza(biezacy)) {
        Argumenty->Append();
        Argumenty->FieldByName(QStringLiteral("Nazwa")).SetAsString(a.first);
        Argumenty->FieldByName(QStringLiteral("Wartosc")).SetAsString(a.second);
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
    const QString tekst = m_dokument.IsNull() ? QString() : m_dokument.ToString();
    if (tekst.isEmpty())
        throw EKvnError(QStringLiteral("Brak danych"));
    PokazTekstXML(tekst, true, QString());
}

void TrmkXML::ZapiszDoPliku(const QString& fileName) {
    if (FZrodlowyXML.isEmpty())
        throw EKvnError(QStringLiteral("Brak danych do zapisu"));
    if (QFile::exists(fileName) &&
        !Question(QStringLiteral("Wskazany plik istnieje\n\rCzy zapisać dane na jego miejsce ?")))
        return;
    // The source is UTF-8 as the system hands it over; only text brought in the old code page
    // is turned into UTF-8, so that Polish letters are never encoded twice.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(DecodeTextFileBytes(FZrodlowyXML).toUtf8()) < 0 ||
        !file.commit())
        throw EKvnError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(fileName, file.errorString()));
}

void TrmkXML::ZapiszJakoClick() {
    if (FZrodlowyXML.isEmpty())
        throw EKvnError(QStringLiteral("Brak danych do zapisu"));
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.setNameFilters({QStringLiteral("Pliki XML (*.xml)"), QStringLiteral("Wszystkie pliki (*)")});
    const bool ok = KvnModal::Run(
        dialog, [](QWidget& window) { return static_cast<QDialog&>(window).exec() == QDialog::Accepted; });
    if (!ok || dialog.selectedFiles().isEmpty())
        return;
    ZapiszDoPliku(dialog.selectedFiles().constFirst());
}
