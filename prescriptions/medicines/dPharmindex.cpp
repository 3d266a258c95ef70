#include "prescriptions/medicines/dPharmindex.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncXml.h"

#include <QScopeGuard>
#include <QSet>
#include <functional>

namespace {

constexpr auto S = KvnFieldType::String;
constexpr auto I = KvnFieldType::Integer;
constexpr auto F = KvnFieldType::Float;
constexpr auto M = KvnFieldType::Memo;

struct Pole {
    const char* nazwa;
    KvnFieldType typ;
    int rozmiar;
};

// The package columns the system reads; "SELECT F.*" gives more, and only these are kept.
constexpr Pole kPolaPakietu[] = {
    {"PACKAGEID", I, 0},   {"DRUGID", I, 0},         {"SORTFORM", I, 0},           {"SORTPACKAGE", I, 0},
    {"BLOZ7", S, 255},     {"DRUGFULLNAME", S, 255}, {"DRUGSHORTNAME", S, 255},    {"DRUGDOSAGE", S, 255},
    {"DRUGFORM", S, 255},  {"DRUGPACKAGE", S, 255},  {"PRESCRIPTIONTYPEID", I, 0}, {"ISREIMBURSED", I, 0},
    {"ISNARCPSYCH", I, 0}, {"PRICE", F, 0},          {"PRICELIMIT", F, 0},         {"DRUGREGNR", S, 255},
    {"DRUGEAN", S, 255},   {"PAYMENTDISEASE", M, 0}, {"PACKAGEINDICATION", M, 0},  {"Senior", S, 1},
    {"Ciaza", S, 1},       {"Ean14", S, 255},        {"csiozproductid", S, 30},    {"ereceptatype", S, 1},
    {"blooddonor", I, 0},  {"asbestosis", I, 0},     {"ddddose", S, 20},           {"dddunit", S, 20},
    {"routes", S, 255},    {"zsmopl", I, 0},         {"equivalentgroupid", I, 0},
};

constexpr Pole kPolaObliczane[] = {
    {"COMPANYNAME", S, 255},     {"COMPANYSTREET", S, 255},    {"COMPANYZIP", S, 30},
    {"COMPANYCITY", S, 50},      {"COMPANYTEL", S, 100},       {"COMPANYFAX", S, 50},
    {"COMPANYEMAIL", S, 255},    {"COMPANYWWW", S, 255},       {"DrugProdName", S, 255},
    {"Skladniki", S, 500},       {"WskaznikRefundacji", S, 3}, {"WskaznikNarkotyku", S, 3},
    {"WskaznikSeniora", S, 1},   {"WskaznikCiazy", S, 1},      {"WskaznikiRazem", S, 20},
    {"OpisTypuRecepty", S, 255}, {"OpisNarkotyku", S, 100},    {"OpisPojazdu", S, 200},
    {"OpisLaktacji", S, 200},    {"OpisCiazy", S, 200},        {"OpisTrymestr1", S, 200},
    {"OpisTrymestr2", S, 200},   {"OpisTrymestr3", S, 200},    {"OpisDostepnosci", S, 255},
    {"OpisATC", S, 1000},        {"OpisProduktu", S, 200},     {"DRUGFULLNAME_txt", S, 255},
    {"DoReceptyNazwa", S, 255},  {"DoReceptyOpis", S, 255},    {"DopDawkaDob", S, 40},
};

const QStringList kWykazSelect = {QStringLiteral("SELECT F.*"), QStringLiteral("FROM PHI_DrugForms F")};
const QString kWykazOrder = QStringLiteral("ORDER BY F.DrugShortName, F.SortForm, F.SortPackage");
const QString kAktywne = QStringLiteral("active");

// A calculated field takes at most its size.
void Ustaw(KvnDataSet& d, const char* name, const QString& value) {
    KvnField& field = d.FieldByName(QString::fromLatin1(name));
    field.SetAsString(field.Size() > 0 ? value.left(field.Size()) : value);
}

bool Zaznaczone(TKvnOpenDataObject& o, const char* name) {
    TKvnOpenDataField* f = o.FindField(QString::fromLatin1(name));
    return f && f->AsBoolean();
}

// The parts that are not blank, joined with ", ".
QString Polacz(std::initializer_list<QString> czesci) {
    QStringList niepuste;
    for (const QString& c : czesci)
        if (!c.trimmed().isEmpty())
            niepuste << c;
    return niepuste.join(QStringLiteral(", "));
}

// Cuts the text before the first ";" off the line, with the ";" (the whole rest without one).
QString Wytnij(QString& linia) {
    const qsizetype at = linia.indexOf(u';');
    const QString pole = at < 0 ? linia : linia.left(at);
    linia = at < 0 ? QString() : linia.mid(at + 1);
    return pole.trimmed();
}

int LiczbaCalkowita(const QString& tekst) {
    bool ok = false;
    const int n = tekst.trimmed().toInt(&ok);
    return ok ? n : 0;
}

double LiczbaDziesietna(QString tekst) {
    bool ok = false;
    const double n = tekst.trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? n : 0;
}

QString Nawiasy(QString tekst) {
    return tekst.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
}

} // namespace

void WJednejTransakcji(const std::function<void()>& odczyt) {
    TdmDataBase* db = TdmDataBase::Global();
    if (db && db->Connected() && !db->InTransaction())
        db->RunReadOnly(odczyt);
    else
        odczyt();
}

void TListaSlownika::Clear() {
    m_linie.clear();
    m_wartosci.clear();
}

void TListaSlownika::Add(const QString& AId, const QString& AWartosc) {
    m_linie << AId + u'=' + AWartosc;
    if (!m_wartosci.contains(AId))
        m_wartosci.insert(AId, AWartosc);
}

QString UsunZnacznikiHTML(const QString& AText) {
    QString t = XMLUnescape(AText);
    for (const char* znacznik : {"<sup>-#174;</sup>", "<sup>&copy;</sup>", "<sup>-copy;</sup>", "<sup>",
                                 "</sup>", "<sub>", "</sub>", "</", "<", ">"})
        t.remove(QString::fromLatin1(znacznik), Qt::CaseInsensitive);
    return t;
}

TdmPharmindex::TdmPharmindex(QObject* owner) : QObject(owner) {
    TKvnDataSetProvider* provider = nullptr;
    m_payments = NowyZbiorRejestru(this, QStringLiteral("PHI_DiseasePayments"), provider);
    m_prescriptions = NowyZbiorRejestru(this, QStringLiteral("PHI_Prescriptions"), provider);
    m_diseases = NowyZbiorRejestru(this, QStringLiteral("PHI_Diseases"), provider);
    m_atc = NowyZbiorRejestru(this, QStringLiteral("PHI_Atc"), provider);
    m_drugs = NowyZbiorRejestru(this, QStringLiteral("PHI_Drugs"), provider);
    m_safety = NowyZbiorRejestru(this, QStringLiteral("PHI_packagesafety"), provider);
    m_pregnancy = NowyZbiorRejestru(this, QStringLiteral("PHI_pregnancycategory"), provider);
    m_driving = NowyZbiorRejestru(this, QStringLiteral("PHI_drivingcategory"), provider);
    m_market = NowyZbiorRejestru(this, QStringLiteral("PHI_marketstatus"), provider);
    m_packageMarket = NowyZbiorRejestru(this, QStringLiteral("PHI_drugformmarketstatus"), provider);
    m_wykaz = NowyZbiorRejestru(this, QStringLiteral("WykazLekow"), provider);
    for (const Pole& p : kPolaPakietu)
        m_wykaz->AddField(QString::fromLatin1(p.nazwa), p.typ, p.rozmiar, KvnFieldKind::Data);
    for (const Pole& p : kPolaObliczane)
        m_wykaz->AddField(QString::fromLatin1(p.nazwa), p.typ, p.rozmiar, KvnFieldKind::Calculated);
    m_wykaz->OnCalcFields = [this](KvnDataSet& d) { WykazLekowCalcFields(d); };
    m_wykaz->AfterScroll = [this](KvnDataSet& d) { WykazLekowAfterScroll(d); };

    TdmDataBase& db = TdmDataBase::GlobalRequired();
    m_skladniki = db.NewQuery();
    m_skladniki->SQL = {
        QStringLiteral("SELECT S.SubstId, S.SubstName"), QStringLiteral("FROM PHI_Subst S, PHI_Skladniki I"),
        QStringLiteral("WHERE S.SubstId = I.SubstId AND S.Status = 'active' AND I.DrugId = :id"),
        QStringLiteral("ORDER BY S.SubstName")};
    // The drug's producer and ATC codes with its company in one round trip.
    m_lekFirma = db.NewQuery();
    m_lekFirma->SQL = {
        QStringLiteral("SELECT D.DRUGPRODID AS PRODUCENT_LEKU, D.DRUGATC, C.*"),
        QStringLiteral("FROM PHI_Drugs D LEFT JOIN PHI_CompanyList C ON C.DrugProdId = D.DrugProdId"),
        QStringLiteral("WHERE D.DrugId = :DrugId")};
    // The package's safety row and its active market status, in one round trip.
    m_bezpieczenstwo = db.NewQuery();
    m_bezpieczenstwo->SQL = {
        QStringLiteral("SELECT S.PACKAGEID AS BEZPIECZENSTWO, S.DRIVINGID, S.LACTATIONID, S.PREGNANCYID,"),
        QStringLiteral("  S.TRIMESTER1ID, S.TRIMESTER2ID, S.TRIMESTER3ID,"),
        QStringLiteral("  (SELECT FIRST 1 M.MARKETSTATUSID FROM PHI_drugformmarketstatus M"),
        QStringLiteral("    WHERE M.PackageId = :id1 AND M.Status = 'active') AS MARKETSTATUSID,"),
        QStringLiteral("  (SELECT COUNT(*) FROM PHI_drugformmarketstatus M"),
        QStringLiteral("    WHERE M.PackageId = :id2 AND M.Status = 'active') AS DOSTEPNOSC"),
        QStringLiteral("FROM RDB$DATABASE LEFT JOIN PHI_packagesafety S ON S.PackageId = :id3")};
    m_lekiSkladnikow = db.NewQuery();
    m_lekiSkladnikow->SQL = {QStringLiteral("SELECT FIRST 201 DISTINCT I.DrugId FROM PHI_Subst S JOIN "
                                            "PHI_Skladniki I ON I.SubstId = S.SubstId"),
                             QStringLiteral("WHERE S.Status = 'active' AND S.SubstName CONTAINING :t")};
    m_choroba = db.NewQuery();
    m_choroba->SQL = {QStringLiteral("SELECT * FROM PHI_Diseases"), QStringLiteral("WHERE DiseaseId = :id")};
}

TdmPharmindex::~TdmPharmindex() = default;

void TdmPharmindex::OdczytSlownikow() {
    const auto lista = [](TKvnClientDataSet* d, const QStringList& sql, const char* id,
                          std::initializer_list<std::pair<TListaSlownika*, const char*>> listy) {
        for (const auto& [l, pole] : listy)
            l->Clear();
        d->Close();
        d->QuickExecSQL(sql);
        for (d->First(); !d->Eof(); d->Next()) {
            const QString klucz = QString::number(Liczba(*d, id));
            for (const auto& [l, pole] : listy)
                l->Add(klucz, Tekst(*d, pole));
        }
    };
    lista(
        m_payments,
        {QStringLiteral("SELECT * FROM PHI_DiseasePayments WHERE Status = 'active' ORDER BY PaymentTypeId")},
        "PAYMENTTYPEID", {{&FRefundacjaSkrot, "PAYMENTTYPE"}, {&FRefundacjaPelna, "PAYMENTTYPEDESC"}});
    FWskazaniaTypuOpis.Clear();
    FWskazaniaTypuOpis.Add(QStringLiteral("0"), QStringLiteral("Wskazanie nieaktywne"));
    FWskazaniaTypuOpis.Add(QStringLiteral("1"), QStringLiteral("Wskazania rejestracyjne"));
    FWskazaniaTypuOpis.Add(QStringLiteral("2"), QStringLiteral("Zakres wskazań objętych refundacją"));
    FWskazaniaTypuOpis.Add(QStringLiteral("3"), QStringLiteral("Wskazania pozarejestracyjne"));
    lista(m_prescriptions,
          {QStringLiteral(
              "SELECT * FROM PHI_Prescriptions WHERE Status = 'active' ORDER BY PrescriptionTypeId")},
          "PRESCRIPTIONTYPEID", {{&FTypyRecept, "PRESCRIPTIONTYPEDESC"}});
    lista(m_pregnancy,
          {QStringLiteral(
              "SELECT * FROM PHI_pregnancycategory WHERE Status = 'active' ORDER BY pregnancycategoryid")},
          "PREGNANCYCATEGORYID", {{&FCiazaOpis, "PREGNANCYCATEGORYNOTES"}});
    lista(m_driving, {QStringLiteral("SELECT * FROM PHI_drivingcategory ORDER BY drivingcategoryid")},
          "DRIVINGCATEGORYID", {{&FPojazdy, "DRIVINGCATEGORYNAME"}});
    lista(m_market,
          {QStringLiteral("SELECT * FROM PHI_marketstatus WHERE Status = 'active' ORDER BY marketstatusid")},
          "MARKETSTATUSID", {{&FDostepnosc, "MARKETSTATUSDESCRIPTION"}});

    m_atc->Close();
    m_atc->QuickExecSQL({QStringLiteral("SELECT * FROM PHI_Atc WHERE Status = 'active' ORDER BY AtcCode")});
    m_drzewoATC.clear();
    m_drzewoATC.reserve(m_atc->RecordCount());
    for (m_atc->First(); !m_atc->Eof(); m_atc->Next())
        m_drzewoATC.insert(Tekst(*m_atc, "ATCCODE"), {Tekst(*m_atc, "ATCNAME"), Tekst(*m_atc, "ATCPARENT")});
    m_atc->First();
}

void TdmPharmindex::OtworzWykaz(const QStringList& warunki, const QVariantList& params) {
    QStringList sql = kWykazSelect;
    sql << KlauzulaWhere(warunki);
    sql << kWykazOrder;
    m_wykaz->Close();
    m_wykaz->QuickExecSQL(sql, params);
    m_wykaz->First();
}

void TdmPharmindex::WykazLekowOtworz(const QString& APackageId) {
    bool ok = false;
    const int id = APackageId.trimmed().toInt(&ok);
    // A text that is no package number finds no package.
    OtworzWykaz({QStringLiteral("F.PackageId = :id")}, {ok ? QVariant(id) : QVariant(-1)});
}

void TdmPharmindex::WykazLekowOtworz(int ARownowazne) {
    OtworzWykaz({QStringLiteral("F.equivalentgroupid = :grupa")}, {ARownowazne});
}

QString TdmPharmindex::WarunekSkladnikow(const QString& ATekst, QVariantList& AParams) {
    // The drugs of the substances found are few as a rule: read once, they spare every package
    // its own look-up of its substances. Many of them are left to that look-up.
    constexpr int kNajwyzejLekow = 200;
    m_lekiSkladnikow->Params = {ATekst};
    m_lekiSkladnikow->Open();
    QStringList leki;
    for (; !m_lekiSkladnikow->Eof() && leki.size() <= kNajwyzejLekow; m_lekiSkladnikow->Next())
        leki << QString::number(m_lekiSkladnikow->FieldByName(QStringLiteral("DRUGID")).AsInteger());
    m_lekiSkladnikow->Close();
    if (leki.size() <= kNajwyzejLekow)
        return leki.isEmpty() ? QStringLiteral("1 = 0")
                              : QStringLiteral("F.DrugId IN (") + leki.join(u',') + u')';
    AParams << ATekst;
    return QStringLiteral(
        "EXISTS (SELECT 1 FROM PHI_Skladniki I JOIN PHI_Subst S ON S.SubstId = I.SubstId WHERE "
        "I.DrugId = F.DrugId AND S.Status = 'active' AND S.SubstName CONTAINING :t3)");
}

void TdmPharmindex::WykazLekowOtworz(TKvnOpenDataObject& o) {
    m_wykaz->Close();
    const QString status = Tekst(o, "Status_produktu");
    const QString tekst = Tekst(o, "Nazwa_produktu").toUpper();
    const int tryb = Tekst(o, "TrybSzukania").toInt();
    const QString atc = Tekst(o, "ATC_produktu").toUpper();
    QStringList warunki;
    QVariantList params;
    if (!status.isEmpty()) {
        warunki << QStringLiteral("F.Status = :status");
        params << status;
    }
    if (!tekst.isEmpty()) {
        QStringList grupa;
        // CONTAINING compares without regard to letter case, Polish letters included: the text is
        // upper-cased, the columns need not be, which spares the engine a conversion a row.
        if (tryb == 0 || tryb == 2) {
            grupa << QStringLiteral("F.DrugShortName CONTAINING :t1")
                  << QStringLiteral("F.DrugFullName CONTAINING :t2");
            params << tekst << tekst;
        }
        if (tryb == 1 || tryb == 2)
            grupa << WarunekSkladnikow(tekst, params);
        if (!grupa.isEmpty())
            warunki << u'(' + grupa.join(QStringLiteral(" OR ")) + u')';
    }
    if (!atc.isEmpty()) {
        // A prefix: STARTING WITH takes the code literally and keeps to the index by code.
        warunki << QStringLiteral(
            "F.DrugId IN (SELECT A.DrugId FROM PHI_Drug_ATC A WHERE A.AtcCode STARTING WITH :atc)");
        params << atc;
    }
    if (Zaznaczone(o, "Refundowane"))
        warunki << QStringLiteral("F.ISREIMBURSED > 0");
    if (Zaznaczone(o, "DlaSeniora"))
        warunki << QStringLiteral("F.Senior = 'T'");
    if (Zaznaczone(o, "Ciaza"))
        warunki << QStringLiteral("F.Ciaza = 'T'");
    if (warunki.isEmpty())
        return;
    OtworzWykaz(warunki, params);
}

void TdmPharmindex::WykazLekowAfterScroll(KvnDataSet& d) {
    const QVariant lek = d.IsEmpty() ? QVariant(-1) : QVariant(Liczba(d, "DRUGID"));
    WJednejTransakcji([&] {
        // Moving between packages of one drug keeps its row.
        if (!m_drugs->Active() || m_drugs->property("kvnDrugId") != lek) {
            m_drugs->Close();
            m_drugs->QuickExecSQL(
                {QStringLiteral("SELECT * FROM PHI_Drugs"), QStringLiteral("WHERE DrugId = :DrugId")}, {lek});
            m_drugs->setProperty("kvnDrugId", lek);
        }
        // The current row's fields are read with its drug.
        if (!d.IsEmpty())
            (void)d.FieldByName(QStringLiteral("Skladniki")).AsString();
    });
}

QString TdmPharmindex::OpisATC(const QStringList& AKody) const {
    QStringList wpisy;
    for (const QString& kod : AKody) {
        QString sciezka;
        QSet<QString> naSciezce;
        auto it = m_drzewoATC.constFind(kod);
        if (it != m_drzewoATC.cend()) {
            sciezka = it->nazwa;
            naSciezce.insert(kod);
            // Tables loaded from outside may hold a chain that comes back to itself: it ends
            // there, as at a parent not found.
            for (QString rodzic = it->rodzic; !rodzic.isEmpty() && !naSciezce.contains(rodzic);) {
                auto r = m_drzewoATC.constFind(rodzic);
                if (r == m_drzewoATC.cend())
                    break;
                naSciezce.insert(rodzic);
                sciezka = r->nazwa + QStringLiteral("; ") + sciezka;
                rodzic = r->rodzic;
            }
        }
        wpisy << kod + QStringLiteral(" --> ") + sciezka;
    }
    return wpisy.join(QStringLiteral("\n\n"));
}

void TdmPharmindex::WykazLekowCalcFields(KvnDataSet& d) {
    WJednejTransakcji([&] { ObliczWiersz(d); });
}

void TdmPharmindex::ObliczWiersz(KvnDataSet& d) {
    const int lek = Liczba(d, "DRUGID");
    const int pakiet = Liczba(d, "PACKAGEID");

    m_skladniki->Params = {lek};
    m_skladniki->Open();
    QStringList skladniki;
    for (; !m_skladniki->Eof(); m_skladniki->Next())
        skladniki << QString::number(m_skladniki->FieldByName(QStringLiteral("SUBSTID")).AsInteger()) + u'=' +
                         ::Tekst(*m_skladniki, "SUBSTNAME");
    m_skladniki->Close();
    Ustaw(d, "Skladniki", skladniki.join(u'\n'));

    QStringList kodyATC;
    m_lekFirma->Params = {lek};
    m_lekFirma->Open();
    if (!m_lekFirma->Eof()) {
        for (const QString& linia :
             m_lekFirma->FieldByName(QStringLiteral("DRUGATC")).AsString().split(u'\n'))
            if (const QString kod = linia.trimmed(); !kod.isEmpty())
                kodyATC << kod;
        if (!m_lekFirma->FieldValue(QStringLiteral("DRUGPRODID")).isNull())
            for (int i = 0; i < m_lekFirma->FieldCount(); ++i) {
                const QString kolumna = m_lekFirma->FieldName(i);
                if (kolumna.compare(u"DRUGPRODID", Qt::CaseInsensitive) == 0 ||
                    kolumna.compare(u"MODIFIED", Qt::CaseInsensitive) == 0 ||
                    kolumna.compare(u"STATUS", Qt::CaseInsensitive) == 0)
                    continue;
                KvnField* pole = d.FindField(kolumna);
                const QVariant wartosc = m_lekFirma->FieldData(i);
                if (!pole || pole->FieldKind() != KvnFieldKind::Calculated || wartosc.isNull() ||
                    !pole->AsString().isEmpty())
                    continue;
                Ustaw(d, kolumna.toLatin1().constData(),
                      TranslatePolish(wartosc.toString(), false).trimmed());
            }
    }
    m_lekFirma->Close();
    Ustaw(d, "OpisATC", OpisATC(kodyATC));

    const bool refundowany = Liczba(d, "ISREIMBURSED") > 0;
    Ustaw(d, "WskaznikRefundacji", refundowany ? QStringLiteral("REF") : QString());
    Ustaw(d, "WskaznikSeniora", Tekst(d, "Senior") == u"T" ? QStringLiteral("S") : QStringLiteral(" "));
    Ustaw(d, "WskaznikCiazy", Tekst(d, "Ciaza") == u"T" ? QStringLiteral("C") : QStringLiteral(" "));
    Ustaw(d, "DopDawkaDob", Tekst(d, "ddddose") + u' ' + Tekst(d, "dddunit"));
    const bool narkotyk = Liczba(d, "ISNARCPSYCH") > 0;
    Ustaw(d, "WskaznikNarkotyku", narkotyk ? QStringLiteral("NAR") : QString());
    Ustaw(d, "OpisNarkotyku",
          narkotyk
              ? QStringLiteral("Lek ZNAJDUJE SIĘ na liście leków narkotycznych lub psychotropowych")
              : QStringLiteral("Lek nie znajduje się na liście leków narkotycznych lub psychotropowych"));
    Ustaw(d, "WskaznikiRazem",
          Polacz({d.FieldByName(QStringLiteral("WskaznikRefundacji")).AsString(),
                  d.FieldByName(QStringLiteral("WskaznikSeniora")).AsString(),
                  d.FieldByName(QStringLiteral("WskaznikCiazy")).AsString(),
                  d.FieldByName(QStringLiteral("WskaznikNarkotyku")).AsString()}));
    const int typRecepty = Liczba(d, "PRESCRIPTIONTYPEID");
    Ustaw(d, "OpisTypuRecepty",
          typRecepty != 0 ? FTypyRecept.Value(typRecepty) : QStringLiteral("Produkt dostępny bez recepty"));

    m_bezpieczenstwo->Params = {pakiet, pakiet, pakiet};
    m_bezpieczenstwo->Open();
    if (!m_bezpieczenstwo->Eof()) {
        const auto id = [this](const char* kolumna) {
            return m_bezpieczenstwo->FieldByName(QString::fromLatin1(kolumna)).AsInteger();
        };
        if (!m_bezpieczenstwo->FieldValue(QStringLiteral("BEZPIECZENSTWO")).isNull()) {
            Ustaw(d, "OpisPojazdu", FPojazdy.Value(id("DRIVINGID")));
            Ustaw(d, "OpisLaktacji", FCiazaOpis.Value(id("LACTATIONID")));
            Ustaw(d, "OpisCiazy", FCiazaOpis.Value(id("PREGNANCYID")));
            Ustaw(d, "OpisTrymestr1", FCiazaOpis.Value(id("TRIMESTER1ID")));
            Ustaw(d, "OpisTrymestr2", FCiazaOpis.Value(id("TRIMESTER2ID")));
            Ustaw(d, "OpisTrymestr3", FCiazaOpis.Value(id("TRIMESTER3ID")));
        }
        if (id("DOSTEPNOSC") > 0)
            Ustaw(d, "OpisDostepnosci", FDostepnosc.Value(id("MARKETSTATUSID")));
    }
    m_bezpieczenstwo->Close();

    const QString nazwa = UsunZnacznikiHTML(Tekst(d, "DRUGFULLNAME"));
    const QString postac = Tekst(d, "DRUGFORM");
    const QString dawka = Tekst(d, "DRUGDOSAGE");
    Ustaw(d, "DRUGFULLNAME_txt", nazwa);
    Ustaw(d, "OpisProduktu",
          nazwa + UsunZnacznikiHTML(QStringLiteral(", postać : ") + postac + QStringLiteral(", dawka : ") +
                                    dawka + QStringLiteral(", opakowanie : ") + Tekst(d, "DRUGPACKAGE")));
    const QString doRecepty = nazwa + QStringLiteral(", ") + UsunZnacznikiHTML(postac);
    Ustaw(d, "DoReceptyNazwa", doRecepty);
    Ustaw(d, "DoReceptyOpis", dawka == u"-" ? doRecepty : Polacz({doRecepty, UsunZnacznikiHTML(dawka)}));
}

void TdmPharmindex::PolaRefundacji(TKvnClientDataSet& r) {
    const Pole pola[] = {{"PaymentTypeId", I, 0},    {"KodOdplatnosci", S, 3},
                         {"OpisOdplatnosci", S, 50}, {"DiseaseId", I, 0},
                         {"Disease", S, 255},        {"DiseaseDesc", M, 0},
                         {"DiseaseType", I, 0},      {"DiseaseTypeOpis", S, 255},
                         {"CenaPac", F, 0},          {"Age", I, 0}};
    for (const Pole& p : pola)
        r.AddField(QString::fromLatin1(p.nazwa), p.typ, p.rozmiar, KvnFieldKind::Data);
}

void TdmPharmindex::Refundacja(TKvnClientDataSet& r) {
    WJednejTransakcji([&] { WierszeRefundacji(r); });
}

void TdmPharmindex::WierszeRefundacji(TKvnClientDataSet& r) {
    r.SetLogChanges(false);
    r.EmptyDataSet();
    if (!MaWiersz(*m_wykaz) || Liczba(*m_wykaz, "ISREIMBURSED") <= 0)
        return;
    const QString wskazania = MaWiersz(*m_drugs)
                                  ? m_drugs->FieldByName(QStringLiteral("DRUGDESCINDICATION")).AsString()
                                  : QString();
    const QString linie = m_wykaz->FieldByName(QStringLiteral("PAYMENTDISEASE")).AsString();
    for (QString linia : linie.split(u'\n')) {
        linia = linia.trimmed();
        if (linia.isEmpty())
            continue;
        r.Append();
        const auto ustaw = [&r](const char* name, const QVariant& value) {
            r.FieldByName(QString::fromLatin1(name)).SetAsVariant(value);
        };
        const QString platnosc = Wytnij(linia);
        ustaw("PaymentTypeId", LiczbaCalkowita(platnosc));
        ustaw("KodOdplatnosci", FRefundacjaSkrot.Value(platnosc).left(3));
        ustaw("OpisOdplatnosci", FRefundacjaPelna.Value(platnosc).left(50));
        const QString choroba = Wytnij(linia);
        ustaw("DiseaseId", LiczbaCalkowita(choroba));
        m_choroba->Params = {LiczbaCalkowita(choroba)};
        m_choroba->Open();
        QString opis;
        if (!m_choroba->Eof()) {
            ustaw("Disease", ::Tekst(*m_choroba, "DISEASE").left(255));
            opis = TranslatePolish(m_choroba->FieldByName(QStringLiteral("DISEASEDESC")).AsString(), false);
        }
        m_choroba->Close();
        // Disease 74 is the drug's own indication: its text follows the disease's.
        if (choroba == u"74")
            opis += QStringLiteral("\n\n") + wskazania;
        ustaw("DiseaseDesc", Nawiasy(opis));
        ustaw("CenaPac", LiczbaDziesietna(Wytnij(linia)));
        const int typ = LiczbaCalkowita(Wytnij(linia));
        ustaw("DiseaseType", typ);
        ustaw("DiseaseTypeOpis", FWskazaniaTypuOpis.Value(typ));
        ustaw("Age", LiczbaCalkowita(linia));
        r.Post();
    }
    r.First();
}
