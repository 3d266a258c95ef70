#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/files/PlikLubArchiwum.h"
#include "nfz/bindings/Chemioterapia_xbind.h"
#include "nfz/bindings/SlownikChemii_xbind.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "stores/dProduktyMagazynu.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QScopeGuard>
#include <QStatusBar>

// The NFZ chemotherapy dictionary and drug list read into the stores' catalogue.

namespace {

TdmDataBase& Baza() {
    return TdmDataBase::GlobalRequired();
}

void Status(QStatusBar* bar, const QString& text) {
    if (bar)
        bar->showMessage(text);
}

// The NFZ writes decimals with a point or a comma.
double Ulamek(const QString& text) {
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok ? value : 0.0;
}

int Calkowita(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// A date written year first ("2026-03-31", also with dots or slashes); an invalid date when
// empty or unreadable.
QDate Data(const QString& text) {
    QString t = text.trimmed().left(10);
    t.replace(u'.', u'-').replace(u'/', u'-');
    return QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
}

XmlDocument Wczytaj(const QString& plik) {
    const QByteArray text = OdczytajPlikLubArchiwum(plik, true, true);
    if (text.isEmpty())
        throw EKvnError(QStringLiteral("Brak pliku : ") + QDir::toNativeSeparators(plik));
    return XmlDocument::Parse(text);
}

} // namespace

void TdmProduktyMagazynu::OdczytChemioterapii(const QString& ASlownik, const QString& APlik,
                                              QStatusBar* AStatusBar) {
    Status(AStatusBar, QStringLiteral("Odczyt pliku"));
    WCzasieImportu = true;
    for (TKvnClientDataSet* d : {m_indeks, m_produkty}) {
        d->SetAutoCalcFields(false);
        d->DisableControls();
    }
    const auto koniec = qScopeGuard([this, AStatusBar] {
        if (AStatusBar)
            AStatusBar->clearMessage();
        WCzasieImportu = false;
        m_przeliczanie = false;
        for (TKvnClientDataSet* d : {m_indeks, m_produkty}) {
            d->SetAutoCalcFields(true);
            d->Close();
            d->EnableControls();
        }
        m_taryfyProduktow->Close();
    });
    GrupySubstancji.clear();
    Chemia.clear();

    XmlDocument slownik = Wczytaj(ASlownik);
    XmlDocument lista = Wczytaj(APlik);
    const SlownikChemii::TXMLKomunikatType korzenSlownika(
        GetDocBinding(slownik, SlownikChemii::TXMLKomunikatType::RootTag(),
                      SlownikChemii::TXMLKomunikatType::Description()));
    const Chemioterapia::TXMLKomunikatType korzenListy(GetDocBinding(
        lista, Chemioterapia::TXMLKomunikatType::RootTag(), Chemioterapia::TXMLKomunikatType::Description()));
    if (korzenSlownika.Get_Typ() != u"CZS" || korzenSlownika.Get_Kod_slow() != u"GRS")
        throw EKvnError(QStringLiteral("To nie jest plik słownikowy dla leków chemioterapii - ") + ASlownik);
    if (korzenSlownika.Get_Rodz_dystr() != u"K")
        throw EKvnError(QStringLiteral("To jest wersja przyrostowa słownika, potrzebna jest pełna - ") +
                        ASlownik);
    if (korzenListy.Get_Typ() != u"PRH")
        throw EKvnError(QStringLiteral("To nie jest plik z lekami chemioterapii - ") + APlik);

    // Units and groups are read as text: a code that is no number reads 0 instead of stopping the
    // import.
    std::vector<std::pair<int, QString>> jednostki;
    QHash<int, QString> nazwyJednostek;
    const XmlNode slowJednostek = korzenSlownika.Node().FindChild(QStringLiteral("slow_jedn_miar"));
    for (const XmlNode& j : slowJednostek.FindChildren(QStringLiteral("jedn_miary"))) {
        if (j.Attribute(QStringLiteral("status")).compare(u"A", Qt::CaseInsensitive) != 0)
            continue;
        const int kod = Calkowita(j.Attribute(QStringLiteral("kod")));
        const QString nazwa = j.Attribute(QStringLiteral("nazwa"));
        jednostki.emplace_back(kod, nazwa);
        nazwyJednostek.insert(kod, nazwa);
    }
    QHash<int, qsizetype> grupy;
    for (const XmlNode& g : korzenSlownika.Node().FindChildren(QStringLiteral("poz_slow"))) {
        if (g.Attribute(QStringLiteral("status")) != u"A")
            continue;
        TGrupaSubstancji grupa;
        grupa.Grupa = Calkowita(g.Attribute(QStringLiteral("kod")));
        grupa.Nazwa = g.Attribute(QStringLiteral("nazwa"));
        grupa.Jednostka = nazwyJednostek.value(Calkowita(g.Attribute(QStringLiteral("jednostka"))));
        grupy.insert(grupa.Grupa, qsizetype(GrupySubstancji.size()));
        GrupySubstancji.push_back(grupa);
    }
    for (const XmlNode& p : korzenListy.Node().ChildElements()) {
        if (p.LocalName() != u"pozycja")
            continue;
        TLekChemii lek;
        lek.NFZ = Calkowita(p.Attribute(QStringLiteral("kod")));
        lek.EAN = p.Attribute(QStringLiteral("ean")).trimmed();
        lek.STATUS = p.Attribute(QStringLiteral("status")).toUpper();
        lek.SYMBOL = Calkowita(p.Attribute(QStringLiteral("symbol")));
        lek.NAZWA = p.Attribute(QStringLiteral("nazwa"));
        lek.GRUPA = Calkowita(p.Attribute(QStringLiteral("grupa-substancji-kod")));
        lek.POSTAC = p.Attribute(QStringLiteral("postac"));
        lek.DAWKA = p.Attribute(QStringLiteral("dawka"));
        lek.OPAKOWANIE = p.Attribute(QStringLiteral("opak"));
        lek.PODMIOT = p.Attribute(QStringLiteral("podm-odp"));
        lek.ILOSC = Ulamek(p.Attribute(QStringLiteral("ilosc-subst")));
        lek.SZTUKI = Ulamek(p.Attribute(QStringLiteral("lb-sztuk")));
        if (const auto g = grupy.constFind(lek.GRUPA); g != grupy.constEnd()) {
            lek.NAZWA_GRUPY = GrupySubstancji[std::size_t(*g)].Nazwa;
            lek.JEDNOSTKA = GrupySubstancji[std::size_t(*g)].Jednostka.left(3);
        }
        Chemia.push_back(lek);
    }

    DopiszSlownikiChemii(jednostki);
    ProduktyChemii(AStatusBar);
    TaryfyChemii(korzenListy.Node(), AStatusBar);
}

void TdmProduktyMagazynu::DopiszSlownikiChemii(const std::vector<std::pair<int, QString>>& AJednostki) {
    // The lines go in through DOPISZ_WYKAZ_DANYCH: the row is an administrator's, and the procedure
    // appends a line only when its section has no line of that key.
    QStringList linie; // section, key, value by threes
    QStringList klucze;
    for (const auto& [kod, nazwa] : AJednostki) {
        Q_UNUSED(kod)
        const QString klucz = nazwa.left(3);
        if (klucz.trimmed().isEmpty() || klucze.contains(klucz, Qt::CaseInsensitive))
            continue;
        klucze << klucz;
        linie << QStringLiteral("JednostkiMiaryLekow") << klucz << nazwa;
    }
    if (!klucze.contains(QStringLiteral("---")))
        linie << QStringLiteral("JednostkiMiaryLekow") << QStringLiteral("---") << QStringLiteral("brak");
    linie << QStringLiteral("GrupyLeku") << QStringLiteral("CHM") << QStringLiteral("Chemioterapia");
    bool dopisano = false;
    auto q = Baza().NewQuery();
    for (qsizetype i = 0; i + 2 < linie.size(); i += 3) {
        const auto wynik = Baza().QuickExecSQL(
            *q, {QStringLiteral("SELECT DOPISANO FROM DOPISZ_WYKAZ_DANYCH(:sekcja, :klucz, :wartosc)")},
            {linie[i], TranslatePolish(linie[i + 1], true), TranslatePolish(linie[i + 2], true)},
            QStringLiteral("DOPISANO"));
        dopisano = dopisano || (wynik && wynik->AsInteger() == 1);
    }
    if (dopisano && TKvnProgram::Current())
        Baza().ReloadSystemData();
}

void TdmProduktyMagazynu::ProduktyChemii(QStatusBar* AStatusBar) {
    m_przeliczanie = true; // the import writes the dose fields itself
    QHash<int, qsizetype> grupy;
    for (std::size_t i = 0; i < GrupySubstancji.size(); ++i)
        grupy.insert(GrupySubstancji[i].Grupa, qsizetype(i));
    auto q = Baza().NewQuery();
    int licznik = 0;
    for (const TLekChemii& lek : Chemia) {
        if (++licznik % 50 == 0) {
            Status(AStatusBar, QStringLiteral("Produktów : ") + QString::number(licznik));
            QCoreApplication::processEvents();
        }
        const bool aktywny = lek.STATUS == u"A";
        const QString nfz = QString::number(lek.NFZ);
        const QString grupa = QString::number(lek.GRUPA);
        bool jest = false;
        bool oznaczony = false;
        QString grupaProduktu;
        if (lek.NFZ != 0) {
            q->Close();
            q->SQL = {QStringLiteral("SELECT FIRST 1 CHEMIOTERAPIA, GR_SUBST_LECZ FROM Produkty"),
                      QStringLiteral("WHERE KOD_NFZ = :n ORDER BY KLUCZ")};
            q->Params = {nfz};
            q->Open();
            jest = !q->IsEmpty();
            if (jest) {
                oznaczony = q->FieldValue(QStringLiteral("CHEMIOTERAPIA")).toString().trimmed() == u"T";
                grupaProduktu = q->FieldValue(QStringLiteral("GR_SUBST_LECZ")).toString().trimmed();
            }
            q->Close();
        }
        if (jest && oznaczony && (!aktywny || lek.EAN.isEmpty())) {
            Baza().QuickExecSQL(
                *q, {QStringLiteral("UPDATE Produkty SET CHEMIOTERAPIA = NULL WHERE KOD_NFZ = :n")}, {nfz});
        } else if (jest && (!oznaczony || grupaProduktu != grupa) && aktywny && !lek.EAN.isEmpty()) {
            Baza().QuickExecSQL(
                *q,
                {QStringLiteral("UPDATE Produkty SET CHEMIOTERAPIA = 'T', KOD_KRESKOWY = :e,"),
                 QStringLiteral("  GR_SUBST_LECZ = :g WHERE KOD_NFZ = :n")},
                {lek.EAN, grupa, nfz});
        } else if (!jest && aktywny && lek.NFZ > 0) {
            const auto g = grupy.constFind(lek.GRUPA);
            TGrupaSubstancji* wiersz = g == grupy.constEnd() ? nullptr : &GrupySubstancji[std::size_t(*g)];
            int material = wiersz ? wiersz->Material : 0;
            if (material == 0) {
                m_indeks->Close();
                IndeksAppend(0);
                material = Liczba(*m_indeks, "KLUCZ");
                PoleZbioru(*m_indeks, "GRUPA").SetAsString(QStringLiteral("CHM"));
                PoleZbioru(*m_indeks, "NAZWA").SetAsString(lek.NAZWA);
                PoleZbioru(*m_indeks, "NAZWA_MNAR").SetAsString(lek.NAZWA_GRUPY);
                PoleZbioru(*m_indeks, "JM").SetAsString(lek.JEDNOSTKA);
                IndeksZapisz();
                m_indeks->Close();
                if (wiersz)
                    wiersz->Material = material;
            }
            m_produkty->Close();
            ProduktyAppend(0);
            KvnDataSet& d = *m_produkty;
            const double dawka = lek.SZTUKI != 0 ? RoundValue(lek.ILOSC / lek.SZTUKI, 5) : 0.0;
            PoleZbioru(d, "MATERIAL").SetAsInteger(material);
            PoleZbioru(d, "NAZWA_HANDLOWA").SetAsString(lek.NAZWA);
            PoleZbioru(d, "PRODUCENT").SetAsString(lek.PODMIOT);
            PoleZbioru(d, "OPIS").SetAsString(lek.POSTAC + QStringLiteral(", dawka ") + lek.DAWKA +
                                              QStringLiteral(", opak ") + lek.OPAKOWANIE);
            if (!lek.EAN.isEmpty())
                PoleZbioru(d, "CHEMIOTERAPIA").SetAsString(QStringLiteral("T"));
            PoleZbioru(d, "KOD_NFZ").SetAsString(nfz);
            PoleZbioru(d, "GR_SUBST_LECZ").SetAsString(grupa);
            PoleZbioru(d, "KOD_KRESKOWY").SetAsString(lek.EAN);
            PoleZbioru(d, "POSTAC").SetAsString(lek.POSTAC);
            PoleZbioru(d, "JM_EWID").SetAsString(QStringLiteral("---"));
            PoleZbioru(d, "JM_OPAK").SetAsString(QStringLiteral("OPK"));
            PoleZbioru(d, "DAWKA").SetAsFloat(dawka);
            PoleZbioru(d, "ILOSC_DAWEK").SetAsFloat(1);
            PoleZbioru(d, "ILOSC_J_MIARY").SetAsFloat(dawka);
            PoleZbioru(d, "ILOSC_W_OPAK").SetAsFloat(lek.SZTUKI);
            ProduktyZapisz();
            m_produkty->Close();
        }
    }
    m_przeliczanie = false;
}

void TdmProduktyMagazynu::TaryfyChemii(const XmlNode& ALista, QStatusBar* AStatusBar) {
    const QDate granica = KvnClock::Instance().Now().date().addDays(-90);
    auto q = Baza().NewQuery();
    int licznik = 0;
    for (const XmlNode& p : ALista.ChildElements()) {
        if (p.LocalName() != u"pozycja")
            continue;
        if (++licznik % 50 == 0) {
            Status(AStatusBar, QStringLiteral("Taryfy produktów : ") + QString::number(licznik));
            QCoreApplication::processEvents();
        }
        const int nfz = Calkowita(p.Attribute(QStringLiteral("kod")));
        q->Close();
        q->SQL = {QStringLiteral("SELECT FIRST 1 KLUCZ, KOD_KRESKOWY, GR_SUBST_LECZ FROM Produkty"),
                  QStringLiteral("WHERE KOD_NFZ = :n ORDER BY KLUCZ")};
        q->Params = {QString::number(nfz)};
        q->Open();
        if (q->IsEmpty())
            continue;
        const QVariant produkt = q->FieldValue(QStringLiteral("KLUCZ"));
        const QVariant kod = q->FieldValue(QStringLiteral("KOD_KRESKOWY"));
        const QVariant grupa = q->FieldValue(QStringLiteral("GR_SUBST_LECZ"));
        q->Close();
        Baza().QuickExecSQL(*q, {QStringLiteral("DELETE FROM Taryfy_produktow WHERE PRODUKT = :p")},
                            {produkt});
        if (p.Attribute(QStringLiteral("status")).compare(u"A", Qt::CaseInsensitive) != 0)
            continue;
        for (const XmlNode& katalog : p.ChildElements()) {
            for (const XmlNode& okres : katalog.ChildElements()) {
                if (Ulamek(okres.Attribute(QStringLiteral("taryfa-bazowa"))) <= 0)
                    continue;
                const QDate od = Data(okres.Attribute(QStringLiteral("data-od")));
                const QString doText = okres.Attribute(QStringLiteral("data-do")).trimmed();
                const QDate do_ = Data(doText);
                if (!doText.isEmpty() && do_.isValid() && do_ < granica)
                    continue;
                Baza().QuickExecSQL(
                    *q,
                    {QStringLiteral(
                         "INSERT INTO Taryfy_produktow (PRODUKT, KOD_KRESKOWY, GR_SUBST_LECZ, KOD_KATALOGU,"),
                     QStringLiteral("  DATA_OD, DATA_DO, LB_ROZ_JEDNOSTEK, TARYFA_BAZOWA)"),
                     QStringLiteral("VALUES (:p, :k, :g, :kat, :od, :do, :lb, :t)")},
                    {produkt, kod, grupa, katalog.Attribute(QStringLiteral("kod-katalogu")),
                     od.isValid() ? QVariant(od) : QVariant(), do_.isValid() ? QVariant(do_) : QVariant(),
                     Ulamek(okres.Attribute(QStringLiteral("lb-roz-jednostek"))),
                     Ulamek(okres.Attribute(QStringLiteral("taryfa-bazowa")))});
            }
        }
    }
}
