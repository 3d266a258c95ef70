// The office visit's XML document: the outpatient medical record of the visit.

#include "clinic/oPrzychodnia.h"

#include "clinic/dmRuchPrzychodni.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "helpers/xml/KvnXMLNode.h"
#include "helpers/xml/KvnXMLNodeFill.h"
#include "platform/data/KvnDataSet.h"
#include "platform/os/KvnGuid.h"
#include "platform/xml/XmlDocument.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "ui/memo/KvnMemoEditObject.h"

using namespace xmlpola;

namespace {

TKvnMemoEditObject* Edytor(const TobjPrzychodni& obj, const char* name) {
    return qobject_cast<TKvnMemoEditObject*>(obj.GetKvnObject(QString::fromLatin1(name)));
}

QString DalszeLeczenie(int ASkierowanie) {
    switch (ASkierowanie) {
    case 1:
        return QStringLiteral("wymaga dalszego leczenia w poradni  specjalistycznej");
    case 2:
        return QStringLiteral("wydano skierowanie na hospitalizację");
    default:
        return QStringLiteral("nie wymaga aktualnie leczenia w  poradni specjalistycznej");
    }
}

} // namespace

QString TobjPrzychodni::UtworzXMLWizytyWGabinecie(XmlDocument& XMLDoc, bool APelnyGabinet) {
    TdmRuchPrzychodni& r = *FdmRuchPrzychodni;
    KvnDataSet* ruch = r.RuchPrzychodni();
    const KvnDataSet* memo = r.RuchPrzychodniMemo();
    const KvnDataSet* zaklad = dmZaklady()->Zaklady();
    TKvnXMLNode root;
    T(root, "Id", KvnGuid::New());
    T(root, "gabinet", Tekst(zaklad, QStringLiteral("NAZWA")));
    I(root, "rok-ksiegi-glownej", Liczba(ruch, QStringLiteral("ROK")));
    // A visit gets its number in the book when it is first saved: before that there is none to give.
    if (const KvnField* numer = Pole(ruch, "NUMER"); numer && !numer->IsNull())
        I(root, "nr-w-ksiedze-glownej", numer->AsInteger());
    T(root, "tryb-zgloszenia", Slownik("TrybZgloszenia", Tekst(ruch, QStringLiteral("PODSTAWA"))));
    DT(root, "data-zgloszenia", Data(dmPobyty()->Pobyty(), "ZGL_DATA"));
    DT(root, "data-przyjecia", Data(ruch, "PRZ_DATA"));
    T(root, "przyjmuje", Tekst(ruch, QStringLiteral("Prz_osoba_opis")));
    if (MaWiersz(ruch))
        root.AddUserData(*ruch);
    M(root, "uwagi-dodatkowe", Tekst(ruch, QStringLiteral("UWAGI")));

    XMLDanePacjenta(root.NodeByName(QStringLiteral("pacjent")), Edytor(*this, "MemoEditPacjent"),
                    Tekst(zaklad, QStringLiteral("TYPODDZIALU")) == u"D");
    TKvnXMLNode& skierowanie = root.NodeByName(QStringLiteral("skierowanie"));
    T(skierowanie, "podstawa-przyjecia",
      Slownik("PodstawaSwiadczeniaGabinetu", Tekst(ruch, QStringLiteral("PODSTAWA"))));
    D(skierowanie, "skierowanie-z-dnia", Data(ruch, "SKR_DATA"));
    T(skierowanie, "lekarz_kierujacy", Tekst(ruch, QStringLiteral("SKR_LEK_NI")));
    T(skierowanie, "nr-prawa-wyk-zawodu", Tekst(ruch, QStringLiteral("SKR_LEK_NR")));
    T(skierowanie, "informacja", Tekst(ruch, QStringLiteral("OpisInformacjiDlaKierujacego")));
    TKvnXMLNode& rozpoznanie = root.NodeByName(QStringLiteral("rozpoznanie"));
    if (APelnyGabinet) {
        Rozpoznania(rozpoznanie, ruch);
        M(rozpoznanie, "Rozpoznanie-opis", Tekst(memo, QStringLiteral("Rozpoznanie")));
        if (TKvnMemoEditObject* badanie = Edytor(*this, "MemoEditBadanie"))
            root.AddFromMemo(*badanie);
        TKvnXMLNode& karta = root.NodeByName(QStringLiteral("karta-informacyjna"));
        M(karta, "wywiad", Tekst(memo, QStringLiteral("WywiadLekarski")));
        M(karta, "badanie-lekarskie", Tekst(memo, QStringLiteral("BadanieLekarskie")));
        M(karta, "wyniki-badan", Tekst(memo, QStringLiteral("WynikiBadan")));
        M(karta, "leczenie", Tekst(memo, QStringLiteral("Leczenie")));
        M(karta, "zalecenia", Tekst(memo, QStringLiteral("Zalecenia")));
        if (Tekst(ruch, QStringLiteral("INFORMACJADLAKIERUJACEGO")) == u"T") {
            TKvnXMLNode& info = root.NodeByName(QStringLiteral("informacja-dla-lekarza-kierujacego"));
            M(info, "opis-udzielonego-swiadczenia", Tekst(memo, QStringLiteral("LK_opis")));
            T(info, "dalsze-leczenie", DalszeLeczenie(Liczba(memo, QStringLiteral("LK_skier_spec"))));
            T(info, "dalsze-leczenie-gdzie", Tekst(memo, QStringLiteral("LK_skier_spec_gdzie")));
            M(info, "wskazowki-w-zakresie-diagnostyki", Tekst(memo, QStringLiteral("LK_wsk_diag")));
            M(info, "wskazowki-w-zakresie-farmakoterapii", Tekst(memo, QStringLiteral("LK_wsk_farm")));
            M(info, "wskazowki-inne", Tekst(memo, QStringLiteral("LK_wsk_inne")));
        }
    } else {
        KodIOpis(rozpoznanie, "Choroba-zasadnicza", ruch, "CHOROBAZAS1", "OpisChZas1");
    }
    const int pacjent = Pacjent();
    const int gabinet = FieldByName(QStringLiteral("Gabinet"))->AsInteger();
    XMLWykonaneProcedury(root, pacjent, Pobyt(), gabinet, Wizyta());
    if (APelnyGabinet) {
        XMLWystawioneRecepty(root, pacjent, Pobyt(), gabinet, Wizyta());
        XMLZwolnienia(root, pacjent, Pobyt(), gabinet, Wizyta());
        XMLDokumentyRozne(root, pacjent, Liczba(ruch, QStringLiteral("ID_NFZ")), gabinet);
    }
    XMLSkierowania(root, pacjent, Pobyt(), gabinet, Wizyta());
    return ZapiszXMLHistorii(XMLDoc, QStringLiteral("ambulatoryjna-historia-choroby"), root);
}
