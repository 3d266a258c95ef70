#include "pharmacy/gChemoterapiaDoNFZ.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "nfz/register/dKomunikacjaNFZ.h"
#include "pharmacy/dChemoterapiaDoNFZ.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnField.h"
#include "signing/dXML.h"
#include "stores/oMagazynu.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSet>
#include <QVBoxLayout>

namespace {

const QString kDeklaracja = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
const QString kTyp = QStringLiteral("FZX");

QString Kwota(double wartosc, int miejsca) {
    // A point whatever the locale: the text goes to NFZ.
    return QString::number(wartosc, 'f', miejsca);
}

QString Zmienna(const char* sekcja, const char* klucz) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->Variables.ReadAsString(QString::fromLatin1(sekcja), QString::fromLatin1(klucz))
                         .trimmed()
                   : QString();
}

QPushButton* Przycisk(QLayout* layout, QWidget* parent, QAction* akcja, const char* nazwa) {
    auto* b = new QPushButton(akcja->text(), parent);
    b->setObjectName(QString::fromLatin1(nazwa));
    QObject::connect(b, &QPushButton::clicked, akcja, &QAction::trigger);
    QObject::connect(akcja, &QAction::changed, b, [b, akcja] { b->setEnabled(akcja->isEnabled()); });
    b->setEnabled(akcja->isEnabled());
    layout->addWidget(b);
    return b;
}

} // namespace

TdlgChemoterapiaDoNFZ::TdlgChemoterapiaDoNFZ(QWidget* parent)
    : TdlgDialogs(parent), m_komunikacja(std::make_unique<TdmKomunikacjaNFZ>()) {
    setWindowTitle(QStringLiteral("Eksport danych o produktach do chemioterapii do NFZ"));
    resize(640, 320);
    WybierzPlik = [this](const QString& domyslny) {
        QFileDialog dialog(this, windowTitle(), QFileInfo(domyslny).absolutePath());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters({QStringLiteral("Pliki tekstowe (*.txt)"), QStringLiteral("Pliki xml (*.xml)"),
                               QStringLiteral("Wszystkie pliki (*.*)")});
        dialog.selectNameFilter(QStringLiteral("Pliki xml (*.xml)"));
        dialog.setDefaultSuffix(QStringLiteral("xml"));
        // The overwrite question is the system's own, below.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.selectFile(QFileInfo(domyslny).fileName());
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().first()
                   : QString();
    };
    auto* form = new QFormLayout();
    OpisDokumentu = new QLineEdit(this);
    OpisDokumentu->setObjectName(QStringLiteral("OpisDokumentu"));
    OpisDokumentu->setReadOnly(true);
    form->addRow(QStringLiteral("Dokument"), OpisDokumentu);
    AdresPliku = new QLineEdit(this);
    AdresPliku->setObjectName(QStringLiteral("AdresPliku"));
    AdresPliku->setReadOnly(true);
    form->addRow(QStringLiteral("Adres pliku"), AdresPliku);
    DataLayout()->addLayout(form);
    auto* wersja = new QGroupBox(QStringLiteral("Wersja"), this);
    auto* ukladWersji = new QVBoxLayout(wersja);
    rbWersja106 = new QRadioButton(QStringLiteral("wersja 1.06 (od 01.01.2012)"), wersja);
    rbWersja107 = new QRadioButton(QStringLiteral("wersja 1.07 (od 01.09.2019)"), wersja);
    rbWersja107->setChecked(true);
    ukladWersji->addWidget(rbWersja106);
    ukladWersji->addWidget(rbWersja107);
    DataLayout()->addWidget(wersja);
    chkWycofaj = new QCheckBox(QStringLiteral("Wycofaj dokument z NFZ"), this);
    chkWycofaj->setObjectName(QStringLiteral("chkWycofaj"));
    chkWycofaj->setEnabled(false);
    chkWycofaj->hide();
    DataLayout()->addWidget(chkWycofaj);

    acnUtworz = new TKvnAction(ActionList(), QStringLiteral("Utwórz dokument do wysłania"));
    acnUtworz->setObjectName(QStringLiteral("acnUtworz"));
    acnUtworz->OnExecute = [this](QObject*) { Utworz(); };
    acnPokazXML = new TKvnAction(ActionList(), QStringLiteral("Pokaż XML"));
    acnPokazXML->setObjectName(QStringLiteral("acnPokazXML"));
    acnPokazXML->SetActionStates(QStringLiteral("[FORM]\nJESTXML\n"));
    acnPokazXML->OnExecute = [this](QObject*) { PokazXML(XML(), windowTitle()); };
    acnWyslij = new TKvnAction(ActionList(), QStringLiteral("Zapisz do pliku"));
    acnWyslij->setObjectName(QStringLiteral("acnWyslij"));
    acnWyslij->SetActionStates(QStringLiteral("[FORM]\nJESTXML\n"));
    acnWyslij->OnExecute = [this](QObject*) {
        const qint64 numer = NumerPodgladu();
        const QString domyslna = DomyslnaSciezka(numer);
        AdresPliku->setText(domyslna);
        const QString plik = WybierzPlik ? WybierzPlik(domyslna) : QString();
        if (plik.isEmpty())
            return;
        if (QFileInfo::exists(plik) &&
            !Question(QStringLiteral("Podany plik istnieje, czy zapisać dane na jego miejsce ?")))
            return;
        Zapisz(plik, QFileInfo(plik).fileName() == QFileInfo(domyslna).fileName());
    };
    auto* przyciski = new QHBoxLayout();
    Przycisk(przyciski, this, acnUtworz, "btnUtworz")->setDefault(true);
    Przycisk(przyciski, this, acnPokazXML, "btnPokazXML");
    Przycisk(przyciski, this, acnWyslij, "btnWyslij");
    DataLayout()->addLayout(przyciski);
    btnCancel()->hide();
}

TdlgChemoterapiaDoNFZ::~TdlgChemoterapiaDoNFZ() = default;

QString TdlgChemoterapiaDoNFZ::NazwaPliku(const QString& AFaktura, qint64 ANumer) {
    QString faktura = AFaktura.trimmed();
    // Any character that could name another folder or that a file system refuses: the number is
    // the supplier's own text.
    for (QChar& c : faktura)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' ||
            c == u'>' || c == u'|' || c.unicode() < 32 || c == QChar(127))
            c = u'_';
    if (faktura == u"." || faktura == u"..")
        faktura = QString(faktura.size(), u'_');
    return QStringLiteral("FZX_nr_") + faktura + u'_' + QString::number(ANumer) + QStringLiteral(".xml");
}

QString TdlgChemoterapiaDoNFZ::TekstPliku(const QString& AXml) {
    QString tekst = AXml;
    for (const char* zbedny : {" xmlns=\"\"", "xmlns=\"\"", " xmlns:nfz=\"nfz\"", "xmlns:nfz=\"nfz\"",
                               " xmlns:nfz=\"\"", "xmlns:nfz=\"\""})
        tekst.remove(QString::fromLatin1(zbedny));
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (tekst.startsWith(QStringLiteral("<?xml"))) {
        const qsizetype koniec = tekst.indexOf(QStringLiteral("?>"));
        tekst = tekst.mid(koniec + 2);
    }
    while (tekst.startsWith(u'\n'))
        tekst.remove(0, 1);
    tekst = kDeklaracja + u'\n' + tekst;
    tekst.replace(u'\n', QStringLiteral("\r\n"));
    return tekst;
}

bool TdlgChemoterapiaDoNFZ::Wycofanie() const {
    return !chkWycofaj->isHidden() && chkWycofaj->isChecked();
}

QString TdlgChemoterapiaDoNFZ::Wersja() const {
    return rbWersja106->isChecked() ? QStringLiteral("1.06") : QStringLiteral("1.07");
}

QString TdlgChemoterapiaDoNFZ::XML() const {
    return m_komunikacja->XMLDoc.ToString();
}

// --- Document data -----------------------------------------------------------------------------------

TKontekstChemoterapiiDoNFZ TKontekstChemoterapiiDoNFZ::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {AArgs.ArgsAsInteger(0), qobject_cast<TobjMagazynu*>(AParam)};
}

void TdlgChemoterapiaDoNFZ::Install() {
    TdlgDialogs::Install();
    FDokument = Kontekst<TKontekstChemoterapiiDoNFZ>().Dokument;
    if (FDokument <= 0) {
        TobjMagazynu* magazyn = Kontekst<TKontekstChemoterapiiDoNFZ>().Magazyn;
        const TKvnClientDataSet* obroty = magazyn && magazyn->dmDokumentyMagazynowe()
                                              ? magazyn->dmDokumentyMagazynowe()->ObrotyMagazynu()
                                              : nullptr;
        FDokument = Liczba(obroty, QStringLiteral("KLUCZ"));
    }
    if (FDokument <= 0)
        throw EKvnError(QStringLiteral("Brak dokumentu"));
    const auto dokument = TdmChemoterapiaDoNFZ::Dokument(FDokument);
    if (!dokument)
        throw EKvnError(QStringLiteral("Brak dokumentu"));
    OpisDokumentu->setText(QStringLiteral("%1 %2, faktura %3 z dnia %4")
                               .arg(dokument->TypDokum, dokument->NrDokum, dokument->Faktura,
                                    dokument->DataWyst.toString(QStringLiteral("dd.MM.yyyy"))));
    const bool wycofanie = dokument->KomNfz >= 1 && dokument->UsuniecieNfz != u"T";
    chkWycofaj->setVisible(wycofanie);
    chkWycofaj->setChecked(wycofanie);
    DaneDokumentu();
    FNumer = NumerPodgladu();
    AdresPliku->setText(DomyslnaSciezka(FNumer));
    FJestXML = false;
}

void TdlgChemoterapiaDoNFZ::KvnTestForm() {
    TdlgDialogs::KvnTestForm();
    SetFormState(QStringLiteral("JESTXML"), FJestXML);
}

void TdlgChemoterapiaDoNFZ::DaneDokumentu() {
    auto dokument = TdmChemoterapiaDoNFZ::Dokument(FDokument);
    if (!dokument)
        throw EKvnError(QStringLiteral("Brak dokumentu"));
    const auto data = [](const TdmChemoterapiaDoNFZ::TDokument& d) {
        return d.DataWyst.isValid() ? d.DataWyst.date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    };
    FFaktura = dokument->Faktura;
    FData = data(*dokument);
    FWersja = dokument->WersjaNfz;
    FSprzedawca = dokument->Firma;
    FKorekty.clear();
    if (dokument->Korekta == u"T") {
        int klucz = dokument->OrygKlucz;
        QSet<int> odwiedzone{FDokument};
        QSet<QString> numery;
        // A chain that loops back on itself ends where it returns.
        while (klucz > 0 && !odwiedzone.contains(klucz)) {
            odwiedzone.insert(klucz);
            if (!FFaktura.isEmpty() && !numery.contains(FFaktura)) {
                numery.insert(FFaktura);
                FKorekty.append({FFaktura, FData});
            }
            dokument = TdmChemoterapiaDoNFZ::Dokument(klucz);
            if (!dokument)
                break;
            if (FWersja == 0 && dokument->WersjaNfz > 0)
                FWersja = dokument->WersjaNfz;
            FFaktura = dokument->Faktura;
            FData = data(*dokument);
            FSprzedawca = dokument->Firma;
            klucz = dokument->OrygKlucz;
        }
        if (FFaktura.isEmpty())
            throw EKvnError(QStringLiteral("Brak numeru faktury"));
        if (FSprzedawca <= 0)
            throw EKvnError(QStringLiteral("Brak danych sprzedawcy"));
        const auto sprzedawca = TdmChemoterapiaDoNFZ::Sprzedawca(FSprzedawca);
        if (!sprzedawca || sprzedawca->Miejscowosc.isEmpty() || sprzedawca->Dom.isEmpty())
            throw EKvnError(QStringLiteral("Brak adresu sprzedawcy, minimum miejscowośc i dom"));
    }
    ++FWersja;
}

qint64 TdlgChemoterapiaDoNFZ::NumerPodgladu() const {
    return TdmChemoterapiaDoNFZ::OstatniNumerKomunikatu(kTyp) + 1;
}

QString TdlgChemoterapiaDoNFZ::DomyslnaSciezka(qint64 ANumer) const {
    QString folder;
    if (const auto poprzedni = TdmChemoterapiaDoNFZ::PlikKomunikatu(ANumer - 1);
        poprzedni && !poprzedni->isEmpty())
        folder = QFileInfo(*poprzedni).path();
    const QString nazwa = NazwaPliku(FFaktura, ANumer);
    return folder.isEmpty() || folder == u"." ? nazwa : folder + u'/' + nazwa;
}

// --- Building ------------------------------------------------------------------------------------

void TdlgChemoterapiaDoNFZ::Utworz() {
    FJestXML = false;
    DaneDokumentu();
    FNumer = NumerPodgladu();
    using namespace fzx_1_06;
    m_root = TdmKomunikacjaNFZ::NewXMLFaktury(m_komunikacja->XMLDoc);
    TXMLKomunikatFaktury& root = *m_root;
    const bool v107 = rbWersja107->isChecked();
    auto query = NewQuery();
    m_komunikacja->XMLDaneOgolneKomunikatu(
        root.Node(), *query, kTyp, QString::number(FNumer), Wersja(), QString(), false, false, QString(),
        QString(), v107 ? Zmienna("Firma", "InstalacjaRUM") : QString(), false, QString(), true);
    // No such firm reads as a firm of no data: the message lists what it lacks.
    const TdmChemoterapiaDoNFZ::TSprzedawca firma =
        TdmChemoterapiaDoNFZ::Sprzedawca(FSprzedawca).value_or(TdmChemoterapiaDoNFZ::TSprzedawca{});
    TXMLNaglowekfaktury naglowek = root.Add();
    naglowek.Set_Nrfaktury(FFaktura);
    naglowek.Set_Datawyst(FData);
    const QString nip = firma.Nip;
    naglowek.Set_Nip(nip);
    naglowek.Set_Wersja(static_cast<quint32>(FWersja));
    if (Wycofanie()) {
        naglowek.Set_Usuniecie(QStringLiteral("T"));
        FJestXML = true;
        return;
    }
    QStringList bledy;
    const QList<TdmChemoterapiaDoNFZ::TPozycja> linie = TdmChemoterapiaDoNFZ::Pozycje(FDokument);
    double kwota = 0;
    for (const auto& l : linie)
        if (l.Zgloszona)
            kwota += l.Wartosc;
    TXMLDanefaktury dane = naglowek.Get_Danefaktury();
    dane.Set_Datasprzedazy(FData);
    dane.Set_Kwota(Kwota(kwota, 2));
    TXMLDostawca dostawca = dane.Get_Dostawca();
    QStringList nazwa;
    for (const QString& n : {firma.Nazwa1, firma.Nazwa2, firma.Nazwa3})
        if (!n.isEmpty())
            nazwa << n;
    dostawca.Set_Nazwadostawcy(nazwa.join(u' '));
    TXMLAdresdostawcy adres = dostawca.Get_Adresdostawcy();
    adres.Set_Panstwo(firma.Kraj.size() == 2 ? firma.Kraj : QStringLiteral("PL"));
    const auto nieobowiazkowy = [&](void (TXMLAdresdostawcy::*ustaw)(const QString&),
                                    const QString& wartosc) {
        if (!wartosc.isEmpty())
            (adres.*ustaw)(wartosc);
    };
    nieobowiazkowy(&TXMLAdresdostawcy::Set_Kodpocztowy, firma.KodPocztowy);
    adres.Set_Miejscowosc(firma.Miejscowosc);
    nieobowiazkowy(&TXMLAdresdostawcy::Set_Ulica, firma.Ulica);
    adres.Set_Nrdomu(firma.Dom);
    nieobowiazkowy(&TXMLAdresdostawcy::Set_Nrlok, firma.Lokal);
    nieobowiazkowy(&TXMLAdresdostawcy::Set_Teryt, firma.Teryt);
    if (nip.isEmpty())
        bledy << QStringLiteral("Brak numeru NIP sprzedawcy");
    if (FFaktura.isEmpty())
        bledy << QStringLiteral("Brak numeru faktury");
    for (const auto& l : linie) {
        if (!l.Zgloszona)
            continue;
        const QString& lek = l.NazwaHandlowa;
        const int kod = l.KodNfz;
        if (kod == 0)
            bledy << QStringLiteral("Brak kodu produktu wg słownika NFZ dla ") + lek;
        if (l.Dawka == 0)
            bledy << QStringLiteral("Brak ilości substancji czynnej dla ") + lek;
        const QString& ean = l.KodKreskowy;
        if (ean.isEmpty())
            bledy << QStringLiteral("Brak kodu EAN / kodu kreskowego dla ") + lek;
        const bool import = l.Import;
        const QString substancja = Kwota(l.IloscWOpak * l.IloscJMiary * l.IloscOpak, 4);
        TXMLPozfaktury poz = dane.Get_Pozfaktury().Add();
        poz.Set_Nrpoz(static_cast<quint32>(l.Pozycja));
        if (!v107) {
            poz.Set_Kodprodhandl(static_cast<quint32>(qMax(kod, 0)));
            poz.Set_Iloscopak(Kwota(l.IloscOpak, 4));
            poz.Set_Cenaopak(Kwota(l.CenaOpak, 2));
            poz.Set_Lbsztuk(Kwota(l.Ilosc, 4));
            poz.Set_Iloscsubst(substancja);
            poz.Set_Wartosc(Kwota(l.Wartosc, 2));
            if (import)
                poz.Set_Typleku(QStringLiteral("IMP"));
            poz.Set_Ean(ean);
            continue;
        }
        // Version 1.07 through the generic node operations: its binding is the 1.06 one.
        poz.SetAttribute(QStringLiteral("ilosc"), Kwota(l.IloscOpak, 4));
        poz.SetAttribute(QStringLiteral("cena-jednostkowa"), Kwota(l.CenaOpak, 2));
        poz.Set_Wartosc(Kwota(l.Wartosc, 2));
        XmlBoundNode chem = poz.AddChild(QStringLiteral("poz-chem"));
        chem.SetAttribute(QStringLiteral("kod-prod-handl"), QString::number(kod));
        chem.SetAttribute(QStringLiteral("lb-sztuk"), Kwota(l.Ilosc, 4));
        chem.SetAttribute(QStringLiteral("ilosc-subst"), substancja);
        if (import)
            chem.SetAttribute(QStringLiteral("typ-leku"), QStringLiteral("IMP"));
        chem.SetAttribute(QStringLiteral("ean"), ean);
    }
    for (const auto& [numer, data] : FKorekty) {
        TXMLListakorekt korekta = dane.Get_Listakorekt().Add();
        korekta.Set_Nrkorekty(numer);
        korekta.Set_Datawystawienia(data);
    }
    if (!bledy.isEmpty())
        throw EKvnError(bledy.join(QStringLiteral("\n\r")));
    FJestXML = true;
}

// --- Saving --------------------------------------------------------------------------------------

void TdlgChemoterapiaDoNFZ::Zapisz(const QString& APlik, bool ADomyslnaNazwa) {
    if (!FJestXML)
        return;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    const bool wycofanie = Wycofanie();
    QString plik = APlik;
    // The file first, then the register row and the document's marks together: a message is
    // never registered on an unmarked document, nor a document marked without its message.
    db.RunTransaction(
        this,
        [&](QObject*) {
            FNumer = TdmKomunikacjaNFZ::NumerKomunikatu(db, kTyp);
            // The number reserved now is the one the message carries.
            m_root->SetAttribute(QStringLiteral("nr-gen"), QString::number(FNumer));
            if (ADomyslnaNazwa)
                plik = QFileInfo(plik).dir().filePath(NazwaPliku(FFaktura, FNumer));
            const QString tekst = TekstPliku(XML());
            QByteArray bajty("\xEF\xBB\xBF");
            bajty += tekst.toUtf8();
            QSaveFile zapis(plik);
            if (!zapis.open(QIODevice::WriteOnly) || zapis.write(bajty) != bajty.size() || !zapis.commit())
                throw EKvnError(
                    QStringLiteral("Nie można zapisać pliku %1: %2").arg(plik, zapis.errorString()));
            QString element = tekst.mid(tekst.indexOf(QStringLiteral("?>")) + 2);
            element.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            while (element.startsWith(u'\n'))
                element.remove(0, 1);
            element.replace(u'\n', QStringLiteral("\r\n"));
            m_komunikacja->KomunikatNFZNowy();
            TKvnClientDataSet& wiersz = m_komunikacja->KomunikatNFZ();
            wiersz.FieldByName(QStringLiteral("TYP")).SetAsString(kTyp);
            wiersz.FieldByName(QStringLiteral("KIERUNEK")).SetAsString(QStringLiteral("W"));
            wiersz.FieldByName(QStringLiteral("NUMER")).SetAsInteger(static_cast<int>(FNumer));
            wiersz.FieldByName(QStringLiteral("DATA_WYSLANIA")).SetAsDateTime(db.ServerTime());
            wiersz.FieldByName(QStringLiteral("XML"))
                .SetAsString(kDeklaracja + QStringLiteral("\n\r") + element);
            wiersz.FieldByName(QStringLiteral("NAZWAPLIKU")).SetAsString(plik);
            wiersz.FieldByName(QStringLiteral("KLUCZ_DOD")).SetAsInteger(FDokument);
            m_komunikacja->KomunikatNFZZapisz();
            TdmChemoterapiaDoNFZ::OznaczWyslanie(FDokument, FNumer, FWersja, wycofanie);
        },
        nullptr, [this](QObject*) { m_komunikacja->KomunikatNFZAnuluj(); });
    AdresPliku->setText(plik);
    // The window's own copy of the document shows the marks.
    if (TobjMagazynu* magazyn = Kontekst<TKontekstChemoterapiiDoNFZ>().Magazyn)
        if (TdmDokumentyMagazynowe* dm = magazyn->dmDokumentyMagazynowe())
            if (Liczba(dm->ObrotyMagazynu(), QStringLiteral("KLUCZ")) == FDokument)
                dm->ObrotyMagazynuOtworz(FDokument);
}

void PokazChemoterapieDoNFZ(QWidget* parent, TobjMagazynu* AMagazyn) {
    QPointer<TdlgChemoterapiaDoNFZ> dialog = new TdlgChemoterapiaDoNFZ(parent);
    ExecuteDialog(dialog, TKontekstChemoterapiiDoNFZ{.Magazyn = AMagazyn});
}

void PokazChemoterapieDoNFZ(QWidget* parent, int ADokument) {
    QPointer<TdlgChemoterapiaDoNFZ> dialog = new TdlgChemoterapiaDoNFZ(parent);
    ExecuteDialog(dialog, TKontekstChemoterapiiDoNFZ{.Dokument = ADokument});
}
