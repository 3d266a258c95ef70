#include "pharmacy/ptmpZestawieniaDokumentow.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/dmDataBase.h"
#include "pharmacy/FunkcjeMagazynu.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/firms/sFirmy.h"
#include "registers/units/dmZaklady.h"
#include "registers/units/sZaklady.h"
#include "reports/KvnReport.h"
#include "reports/engine/RptDrawItem.h"
#include "stores/MagFunc.h"
#include "stores/oMagazynu.h"
#include "stores/sProdukty.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/grid/KvnDataSumDataSet.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TprnZestawieniaDokumentowTemplate::TprnZestawieniaDokumentowTemplate(QWidget* parent)
    : TprnZestawieniaMagazynuTemplate(parent) {
    setWindowTitle(QStringLiteral("Zestawienia dokumentów magazynowych"));
    ActionList()->Info = QStringLiteral("ZDM");
    FWarunki.SetState(QStringLiteral("WYKAZDOKUMENTOW"));

    tsStandard = new QWidget;
    auto* f = new QFormLayout(tsStandard);
    Typ_dokum = new QComboBox(tsStandard);
    Typ_dokum->setObjectName(QStringLiteral("Typ_dokum"));
    f->addRow(QStringLiteral("Typ dokumentu"), Typ_dokum);
    OkresOd = new QDateEdit(tsStandard);
    OkresDo = new QDateEdit(tsStandard);
    f->addRow(QStringLiteral("Za okres od"), OkresOd);
    f->addRow(QStringLiteral("do"), OkresDo);
    DotZakladu = PoleWyboru(tsStandard, f, QStringLiteral("Dotyczy zakladu"), btnZaklad, btnBezZakladu);
    DotFirmy = PoleWyboru(tsStandard, f, QStringLiteral("Dotyczy firmy"), btnFirma, btnBezFirmy);
    Grupa = new QComboBox(tsStandard);
    Grupa->setObjectName(QStringLiteral("Grupa"));
    f->addRow(QStringLiteral("Rodzaj produktu"), Grupa);
    DotProduktu = PoleWyboru(tsStandard, f, QStringLiteral("Produkt"), btnProdukt, btnBezProduktu);
    ConditionPageControl->addTab(tsStandard, QStringLiteral("Warunki"));

    tsPodsumowanie = new QWidget;
    auto* p = new QFormLayout(tsPodsumowanie);
    Poziom1 = new QComboBox(tsPodsumowanie);
    Poziom2 = new QComboBox(tsPodsumowanie);
    Poziom3 = new QComboBox(tsPodsumowanie);
    p->addRow(QStringLiteral("Nagłówek główny"), Poziom1);
    p->addRow(QStringLiteral("Nagłówek dodatkowy"), Poziom2);
    p->addRow(QStringLiteral("Dane podstawowe"), Poziom3);
    ConditionPageControl->addTab(tsPodsumowanie, QStringLiteral("Podsumowanie"));

    for (QDateEdit* e : {OkresOd, OkresDo}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(KvnDateDisplay::EditFormat());
    }
    PolaczWyborZakladu(btnZaklad, btnBezZakladu, [this](int k, const QString& n) { UstawZaklad(k, n); });
    PolaczWyborFirmy(btnFirma, btnBezFirmy, [this](int k, const QString& n) { UstawFirme(k, n); });
    PolaczWybor(
        btnProdukt, btnBezProduktu, [this] { WybierzProdukt(); },
        [this](int k, const QString& n) { UstawProdukt(k, n); });

    FSumyDokumentow = new TKvnDataSumDataSet(this);
    FSumyDokumentow->setObjectName(QStringLiteral("SumyDokumentow"));
    const KvnFieldType S = KvnFieldType::String;
    const KvnFieldType I = KvnFieldType::Integer;
    const KvnFieldType F = KvnFieldType::Float;
    const struct {
        const char* nazwa;
        KvnFieldType typ;
        int rozmiar;
    } pola[] = {{"Poziom1", S, 100},
                {"Poziom2", S, 100},
                {"Poziom3", S, 100},
                {"GRUPA", S, 3},
                {"Material", I, 0},
                {"Produkt", I, 0},
                {"SYMBOL", S, 40},
                {"TYP_DOKUM", S, 3},
                {"PODTYP_DOKUM", S, 3},
                {"NAZWA_MNAR", S, 60},
                {"PRZYCH_ROZCH", S, 1},
                {"NAZWA_HANDLOWA", S, 120},
                {"PRODUCENT", S, 120},
                {"ZAKLAD_PRZYJ", I, 0},
                {"FIRMA", I, 0},
                {"OPIS_1", S, 84},
                {"ROK", I, 0},
                {"MIESIAC", I, 0},
                {"KLUCZ", I, 0},
                {"POSTAC", S, 40},
                {"NAZWAZAKLADU_PRZYJ", S, 100},
                {"NAZWAFIRMY", S, 60},
                {"OpisDokumentu", S, 30},
                {"ILOSCOPAK", F, 0},
                {"WPrzychod", F, 0},
                {"WRozchod", F, 0},
                {"TypWizyty", S, 5},
                {"OpisTypuWizyty", S, 30}};
    for (const auto& pole : pola)
        FSumyDokumentow->AddField(QString::fromLatin1(pole.nazwa), pole.typ, pole.rozmiar);
    FSumyDokumentow->KvnRecordLeapCount = 50;
    FSumyDokumentow->OnKvnAppend = [this](TKvnDataSumDataSet& s) {
        for (int i = 0; i < 3; ++i)
            s.FieldByName(QStringLiteral("Poziom%1").arg(i + 1))
                .SetAsString(FPoziom[i].isEmpty() ? QString() : OpisPoziomu(FPoziom[i]).left(100));
    };
    FSumyDokumentow->OnKvnRecordRead = [this](TKvnDataSumDataSet& s) { Postep(s); };
}

TprnZestawieniaDokumentowTemplate::~TprnZestawieniaDokumentowTemplate() {
    ReleaseForm(FskProdukty);
}

TdmDokumentyMagazynowe* TprnZestawieniaDokumentowTemplate::dmDokumenty() const {
    return FobjMagazynu ? FobjMagazynu->dmDokumentyMagazynowe() : nullptr;
}

QString TprnZestawieniaDokumentowTemplate::TypMaterialu() const {
    return FobjMagazynu ? QString(FobjMagazynu->CTypMaterialu()) : QStringLiteral("M");
}

QString TprnZestawieniaDokumentowTemplate::NazwaMagazynu() const {
    const int magazyn = FobjMagazynu ? FobjMagazynu->Magazyn() : 0;
    return magazyn > 0 ? TdmZaklady::PoleZakladu(magazyn, QStringLiteral("NAZWA")).trimmed() : QString();
}

QString TprnZestawieniaDokumentowTemplate::WzorzecRaportu(const QString& AKod) const {
    return QStringLiteral(":/pharmacy/printouts/ZDM_%1.xml").arg(AKod);
}

QStringList TprnZestawieniaDokumentowTemplate::SlownikPoziomow() const {
    QStringList slownik;
    if (FobjMagazynu && FobjMagazynu->DoraviziWgTypuWizyty())
        slownik << QStringLiteral("TypWizyty=Typ pobytu");
    slownik << QStringLiteral("Produkt=Produkt") << QStringLiteral("Grupa=Grupa produktów")
            << QStringLiteral("Przych_rozch=Przychód / rozchód")
            << QStringLiteral("Typ_dokum;PodTyp_dokum=Rodzaj dokumentu")
            << QStringLiteral("Zaklad_przyj=Jednostka organizacyjna") << QStringLiteral("Firma=Firma")
            << QStringLiteral("Rok;Miesiac=Rok i miesiąc") << QStringLiteral("Klucz=Dokument");
    return slownik;
}

void TprnZestawieniaDokumentowTemplate::WypelnijPoziomy() {
    for (QComboBox* c : {Poziom1, Poziom2, Poziom3}) {
        c->clear();
        c->addItem(QString(), QString());
        for (const QString& linia : SlownikPoziomow())
            c->addItem(linia.section(u'=', 1), linia.section(u'=', 0, 0));
    }
    Poziom3->setCurrentIndex(Poziom3->findData(QStringLiteral("Produkt")));
}

void TprnZestawieniaDokumentowTemplate::Install() {
    if (!Installed()) {
        // 1.
        UtworzMagazyn(QStringLiteral("Brak kontekstu finansowego dla zestawień dokumentów"));
        FWarunki.FieldByName(QStringLiteral("WykazObrotowMagazyn"))->SetAsInteger(FobjMagazynu->Magazyn());
        DodajZrodlo(QStringLiteral("WykazObrotow"), dmDokumenty()->WykazObrotow());
        DodajZrodlo(QStringLiteral("SumyDokumentow"), FSumyDokumentow);
        FSumyDokumentow->KvnSourceDataSet = dmDokumenty()->WykazObrotow();
        // 2.
        Typ_dokum->clear();
        Typ_dokum->addItem(QString(), QString());
        DodajLinie(Typ_dokum,
                   QStringLiteral("+=Dokumenty przychodowe\n-=Dokumenty rozchodowe\n/=Przeszacowania"));
        for (const char* sekcja :
             {"TypyDokumentowPrzychodu", "TypyDokumentowRozchodu", "PozostaleDokumentyObrotowe"})
            DodajLinie(Typ_dokum, PodmiotParams(0).SectionText(QString::fromLatin1(sekcja)));
        // 3.
        const QDate dzis = KvnClock::Instance().Now().date();
        OkresOd->setDate(QDate(dzis.year(), 1, 1));
        OkresDo->setDate(dzis);
        // 4.
        WypelnijGrupy(Grupa);
        // 5.
        WypelnijPoziomy();
        const struct {
            const char* typ;
            const char* glowny;
            QWidget* strona;
        } raporty[] = {{"WDK", "WykazObrotow", tsStandard}, {"SDK", "SumyDokumentow", tsPodsumowanie}};
        for (const auto& r : raporty) {
            const QString typ = QString::fromLatin1(r.typ);
            const bool wdk = typ == u"WDK";
            DodajRaportMagazynu(
                typ, WzorzecRaportu(typ), QString::fromLatin1(r.glowny), r.strona, true,
                QStringLiteral("WDK"), [this, wdk] { wdk ? WykazDokumentowBegin() : SumyDokumentowBegin(); },
                wdk);
        }
    }
    TkvnPrintoutForm::Install();
}

void TprnZestawieniaDokumentowTemplate::KvnTestForm() {
    TkvnPrintoutForm::KvnTestForm();
    btnBezZakladu->setVisible(FZaklad > 0);
    btnBezFirmy->setVisible(FFirma > 0);
    btnBezProduktu->setVisible(FProdukt > 0);
}

// --- Picks -------------------------------------------------------------------------------------

void TprnZestawieniaDokumentowTemplate::UstawZaklad(int AKlucz, const QString& ANazwa) {
    UstawWybor(FZaklad, DotZakladu, AKlucz, ANazwa);
}

void TprnZestawieniaDokumentowTemplate::UstawFirme(int AKlucz, const QString& ANazwa) {
    UstawWybor(FFirma, DotFirmy, AKlucz, ANazwa);
}

void TprnZestawieniaDokumentowTemplate::UstawProdukt(int AKlucz, const QString& AOpis) {
    UstawWybor(FProdukt, DotProduktu, AKlucz, AOpis);
}

void TprnZestawieniaDokumentowTemplate::WybierzProdukt() {
    const int magazyn = FobjMagazynu ? FobjMagazynu->Magazyn() : 0;
    WybierzZListy(FskProdukty, "OpisPelny", [this](int k, const QString& n) { UstawProdukt(k, n); },
                  {TypMaterialu(), magazyn, NazwaMagazynu()});
}

// --- Runs --------------------------------------------------------------------------------------

void TprnZestawieniaDokumentowTemplate::UstawWarunkiRaportu() {
    WarunekInny = NazwaMagazynu();
    const QString kod = GetReportType();
    if (kod != u"WDK" && kod != u"SDK")
        return;
    WarunekOkresu =
        DataWyswietlana(OkresOd->date()) + QStringLiteral("  -  ") + DataWyswietlana(OkresDo->date());
    QStringList zakres{Typ_dokum->currentData().toString().isEmpty() ? QString() : Typ_dokum->currentText()};
    if (!Grupa->currentData().toString().isEmpty())
        zakres << Grupa->currentText();
    if (FProdukt > 0)
        zakres << DotProduktu->text();
    if (FZaklad > 0)
        zakres << DotZakladu->text();
    if (FFirma > 0)
        zakres << DotFirmy->text();
    zakres.removeAll(QString());
    WarunekZakresu = zakres.join(QStringLiteral(", "));
}

void TprnZestawieniaDokumentowTemplate::OtworzWykaz() {
    TKvnOpenDataObject& o = FWarunki;
    o.FieldByName(QStringLiteral("WykazObrotowMagazyn"))->SetAsInteger(FobjMagazynu->Magazyn());
    o.FieldByName(QStringLiteral("WykazObrotowRodzajDanych"))->SetAsInteger(0);
    o.FieldByName(QStringLiteral("WykazObrotowTyp_dokum"))->SetAsString(Typ_dokum->currentData().toString());
    o.FieldByName(QStringLiteral("WykazObrotowPocz"))->SetAsDateTime(OkresOd->date().startOfDay());
    o.FieldByName(QStringLiteral("WykazObrotowKon"))->SetAsDateTime(OkresDo->date().startOfDay());
    o.FieldByName(QStringLiteral("WykazObrotowZaklad_przyj"))->SetAsInteger(FZaklad);
    o.FieldByName(QStringLiteral("WykazObrotowFirma"))->SetAsInteger(FFirma);
    o.FieldByName(QStringLiteral("WykazObrotowGrupa"))->SetAsString(Grupa->currentData().toString());
    o.FieldByName(QStringLiteral("WykazObrotowProdukt"))->SetAsInteger(FProdukt);
    UstawWarunkiWykazu();
    UstawWarunkiRaportu();
    // The list may carry the user's own condition: it is read where nothing is written.
    TdmDataBase::GlobalRequired().RunReadOnly([this, &o] { dmDokumenty()->WykazObrotowOtworz(o); });
}

void TprnZestawieniaDokumentowTemplate::WykazDokumentowBegin() {
    OtworzWykaz();
}

void TprnZestawieniaDokumentowTemplate::Postep(TKvnDataSumDataSet& ASumy) {
    StatusPanel2->setText(QStringLiteral("Odczytano : ") + QString::number(ASumy.KvnRecordCount()));
    QApplication::processEvents();
    if (Przerwano())
        throw EKvnAbort();
}

void TprnZestawieniaDokumentowTemplate::SumyDokumentowBegin() {
    // 1.
    QComboBox* const poziomy[3] = {Poziom1, Poziom2, Poziom3};
    for (int i = 0; i < 3; ++i)
        FPoziom[i] = poziomy[i]->currentData().toString();
    if (FPoziom[2].isEmpty())
        throw EKvnError(QStringLiteral("Brak opisu danych podstawowych"));
    if (FPoziom[2] == FPoziom[0] || FPoziom[2] == FPoziom[1] ||
        (!FPoziom[1].isEmpty() && FPoziom[0] == FPoziom[1]))
        throw EKvnError(QStringLiteral("Opisy poziomów sumowania nie mogą się powtarzać"));
    // 2.
    for (int i = 0; i < 3; ++i)
        SetReportVariable(QStringLiteral("Naglowek%1").arg(i + 1),
                          FPoziom[i].isEmpty() ? QString() : poziomy[i]->currentText());
    // 3.
    OtworzWykaz();
    FSumyDokumentow->Close();
    if (!dmDokumenty()->WykazObrotow()->Active())
        return;
    // 4. and 5.
    QStringList klucze;
    for (const QString& k : FPoziom)
        if (!k.isEmpty())
            klucze << k;
    FSumyDokumentow->KvnCalculateSum(
        true, false, klucze.join(u';'), QString(),
        QStringLiteral("IloscOpak=IloscOpak;WPrzychod=WPrzychod;WRozchod=WRozchod"));
    FSumyDokumentow->SetIndexFieldNames(QStringLiteral("Poziom1;Poziom2;Poziom3"));
    FSumyDokumentow->First();
}

QString TprnZestawieniaDokumentowTemplate::OpisPoziomu(const QString& AKlucz) const {
    const KvnDataSet& d = *dmDokumenty()->WykazObrotow();
    const auto pole = [&d](const char* nazwa) {
        const KvnField* f = d.FindField(QString::fromLatin1(nazwa));
        return f && !f->IsNull() ? f->AsString().trimmed() : QString();
    };
    QString opis;
    if (AKlucz == u"Produkt") {
        QStringList czesci{pole("NAZWA_HANDLOWA"), pole("OPIS_1"), pole("POSTAC")};
        czesci.removeAll(QString());
        opis = czesci.join(QStringLiteral(", "));
    } else if (AKlucz == u"Grupa") {
        opis = NazwaGrupyMaterialu(pole("GRUPA"), TypMaterialu());
    } else if (AKlucz == u"TypWizyty") {
        opis = pole("OpisTypuWizyty");
    } else if (AKlucz == u"Przych_rozch") {
        const QString k = pole("PRZYCH_ROZCH");
        opis = k.isEmpty() ? QString()
                           : PodmiotParams(0).ReadAsString(QStringLiteral("PrzychodyRozchodyMagazynu"), k);
    } else if (AKlucz == u"Typ_dokum;PodTyp_dokum") {
        opis = OpisTypuDokumentu(pole("PRZYCH_ROZCH_1"), pole("TYP_DOKUM"), pole("PODTYP_DOKUM"),
                                 TypMaterialu());
    } else if (AKlucz == u"Zaklad_przyj") {
        opis = pole("NAZWAZAKLADU_PRZYJ");
    } else if (AKlucz == u"Firma") {
        opis = pole("NAZWAFIRMY");
    } else if (AKlucz == u"Rok;Miesiac") {
        opis = pole("ROK") + u' ' + pole("MIESIAC").rightJustified(2, u'0');
    } else if (AKlucz == u"Klucz") {
        const KvnField* data = d.FindField(QStringLiteral("DATA_WYST"));
        opis = (data && !data->IsNull() ? DataWyswietlana(data->AsDateTime().date()) : QString()) + u' ' +
               pole("OpisDokumentu");
        if (const QString dotyczy = pole("OpisDotyczy"); !dotyczy.isEmpty())
            opis += QStringLiteral(" (") + dotyczy + u')';
    }
    return opis.trimmed().isEmpty() ? QStringLiteral("...") : opis;
}

void TprnZestawieniaDokumentowTemplate::KlikniecieWRaporcie(const QString& ATag) {
    const QStringList czesci = ATag.split(u';');
    if (czesci.size() < 6)
        return;
    FDokumentPrzych_rozch = czesci.at(0).trimmed();
    FDokumentTyp = czesci.at(1).trimmed();
    FDokumentPodtyp = czesci.at(2).trimmed();
    FDokumentRok = czesci.at(3).trimmed().toInt();
    FDokumentMiesiac = czesci.at(4).trimmed().toInt();
    FDokumentKlucz = czesci.at(5).trimmed().toInt();
    if (!FDokumentPrzych_rozch.isEmpty() && !FDokumentTyp.isEmpty() && !FDokumentPodtyp.isEmpty() &&
        FDokumentRok > 0 && FDokumentMiesiac > 0 && FDokumentKlucz > 0 && OnNotModalOK())
        OnNotModalOK()(this);
}
