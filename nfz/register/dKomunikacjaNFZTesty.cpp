// The checks of a services report's elements before the report is written out.

#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/xml/KvnXMLNode.h"
#include "nfz/register/ElementyNFZ.h"
#include "nfz/register/dKomunikacjaNFZ.h"

namespace {

// A missing attribute reads as empty text, 0 and no date.
QString Atr(const TKvnXMLNode* node, const char* name) {
    const TKvnXMLField* f = node != nullptr ? node->FindField(QString::fromLatin1(name)) : nullptr;
    return f != nullptr ? f->AsString() : QString();
}

bool Pusty(const TKvnXMLNode* node, const char* name) {
    return Atr(node, name).isEmpty();
}

double Liczba(const TKvnXMLNode* node, const char* name) {
    const TKvnXMLField* f = node != nullptr ? node->FindField(QString::fromLatin1(name)) : nullptr;
    return f != nullptr ? f->AsFloat() : 0;
}

bool BezDaty(const TKvnXMLNode* node, const char* name) {
    const TKvnXMLField* f = node != nullptr ? node->FindField(QString::fromLatin1(name)) : nullptr;
    return f == nullptr || !ElementyNFZ::PowyzejZera(f->AsDateTime());
}

const TKvnXMLNode* Dziecko(const TKvnXMLNode* node, const char* name) {
    return node != nullptr ? node->FindNode(QString::fromLatin1(name)) : nullptr;
}

void Dodaj(QString& AError, const QString& message) {
    AddText(AError, QStringLiteral(", "), message);
}

void PodmiotFinansujacy(const TKvnXMLNode& ANode, QString& AError, bool forma2013) {
    const TKvnXMLNode* podmiot = Dziecko(&ANode, forma2013 ? "of-podmiot-fin" : "podmiot-fin");
    if (podmiot == nullptr) {
        Dodaj(AError, QStringLiteral("Brak danych o instytucji finansującej świadczenie w uprawnieniu"));
        return;
    }
    if (const TKvnXMLNode* nfz = Dziecko(podmiot, forma2013 ? "of-nfz-min" : "nfz-min")) {
        bool poprawny = !Pusty(nfz, "kod");
        if (poprawny && forma2013) {
            const TKvnProgram* program = TKvnProgram::Current();
            poprawny =
                program != nullptr &&
                !program->Params.ReadAsString(QStringLiteral("KasyChorych"), Atr(nfz, "kod")).isEmpty();
        }
        if (!poprawny)
            Dodaj(AError, QStringLiteral("Brak kodu oddziału NFZ w uprawnieniu"));
        return;
    }
    if (const TKvnXMLNode* gmina = Dziecko(podmiot, forma2013 ? "of-gmina" : "gmina")) {
        if (Pusty(gmina, "organ") || Pusty(gmina, "teryt"))
            Dodaj(AError, QStringLiteral("Brak pełnych danych gminy w uprawnieniu"));
    } else if (const TKvnXMLNode* inst = Dziecko(podmiot, forma2013 ? "of-instytucja" : "instytucja")) {
        if (Pusty(inst, "kod-inst") || Pusty(inst, "akronim-nazwy"))
            Dodaj(AError, QStringLiteral("Brak pełnych danych instytucji w ubezpieczeniu"));
    }
}

// The rules the two forms share for the EU documents; true when one of them gave a message.
bool DokumentyUE(const TKvnXMLNode* ue, QString& AError, const char* p) {
    const auto nazwa = [p](const char* n) { return (QByteArray(p) + n); };
    bool jest = false;
    if (const TKvnXMLNode* ekuz = Dziecko(ue, nazwa("ekuz").constData());
        ekuz != nullptr && (Pusty(ekuz, "numer") || BezDaty(ekuz, "data-do"))) {
        Dodaj(AError, QStringLiteral("Brak numeru karty EKUZ lub daty końca obowiązywania karty"));
        jest = true;
    }
    if (const TKvnXMLNode* cert = Dziecko(ue, nazwa("certyfikat").constData());
        cert != nullptr && BezDaty(cert, "data-do")) {
        Dodaj(AError,
              QStringLiteral("Brak daty końca obowiązywania certyfikatu poświadczającego uprawnienia"));
        jest = true;
    }
    if (const TKvnXMLNode* posw = Dziecko(ue, nazwa("poswiadcz").constData());
        posw != nullptr && (Pusty(posw, "numer") || BezDaty(posw, "data-wyst") || BezDaty(posw, "data-od"))) {
        Dodaj(AError, QStringLiteral("Brak pełnych danych dokumentu poświadczającego uprawnienia"));
        jest = true;
    }
    if (const TKvnXMLNode* druk = Dziecko(ue, nazwa("druk-e").constData());
        druk != nullptr && BezDaty(druk, "data-wyst")) {
        Dodaj(AError, QStringLiteral("Brak daty wystawienia druku E"));
        jest = true;
    }
    return jest;
}

bool NiepelnyInnyDokument(const TKvnXMLNode* inny) {
    return inny != nullptr && (Pusty(inny, "nazwa") || Pusty(inny, "nr-dok") || BezDaty(inny, "data-wyst") ||
                               Pusty(inny, "podm-wyst"));
}

bool NiepelnaKartaPolaka(const TKvnXMLNode* karta) {
    return karta != nullptr && (Pusty(karta, "numer") || BezDaty(karta, "data-waznosci"));
}

} // namespace

void TdmKomunikacjaNFZ::TestujSkierowanie(const TKvnXMLNode& ANode, QString& AError) {
    if (Dziecko(&ANode, "nfz:e-skier") != nullptr)
        return;
    const TKvnXMLNode* swd = Dziecko(&ANode, "swd-zlec");
    if (Pusty(swd, "id-swd"))
        Dodaj(AError, QStringLiteral("Brak regonu firmy wystawiającej skierowanie"));
    if (const TKvnXMLNode* personel = Dziecko(swd, "personel-zlec")) {
        if (Pusty(personel, "npwz"))
            Dodaj(AError, QStringLiteral("Brak pełnych danych osoby wystawiającej skierowanie"));
    } else {
        Dodaj(AError, QStringLiteral("Brak danych osoby wystawiającej skierowanie"));
    }
    if (Atr(swd, "nfz:typ-swd") == u"PL") {
        if (Atr(swd, "id-kom-org") == u"000")
            Dodaj(AError, QStringLiteral("Brak lub niepoprawna część VII kodu jednostki w skierowaniu"));
        if (Atr(swd, "id-typ-kom-org") == u"0000")
            Dodaj(AError, QStringLiteral("Brak lub niepoprawna część VIII kodu jednostki w skierowaniu"));
    }
}

void TdmKomunikacjaNFZ::TestujKsiegeGlowna(const TKvnXMLNode& ANode, QString& AError) {
    if (Pusty(Dziecko(&ANode, "ksiega"), "nr"))
        Dodaj(AError, QStringLiteral("Brak numeru księgi głównej"));
    if (Pusty(Dziecko(&ANode, "przyjecie"), "tryb"))
        Dodaj(AError, QStringLiteral("Brak trybu przyjęcia do szpitala"));
    const TKvnXMLNode* wypis = Dziecko(&ANode, "wypis");
    if (wypis != nullptr && !BezDaty(wypis, "data")) {
        if (Pusty(wypis, "tryb"))
            Dodaj(AError, QStringLiteral("Brak trybu wypisu ze szpitala"));
        if (Pusty(wypis, "przyczyna-glowna"))
            Dodaj(AError, QStringLiteral("Brak kodu przyczyny głównej hospitalizacji"));
    }
}

void TdmKomunikacjaNFZ::TestujAdres(const TKvnXMLNode& ANode, QString& AError, bool APolski) {
    if (APolski && Atr(&ANode, "teryt").trimmed().isEmpty())
        Dodaj(AError, QStringLiteral("Brak kodu terytorialnego w adresie"));
    if (Atr(&ANode, "miejscowosc").trimmed().isEmpty())
        Dodaj(AError, QStringLiteral("Brak nazwy miejscowości w adresie"));
    if (Atr(&ANode, "nr-domu").trimmed().isEmpty())
        Dodaj(AError, QStringLiteral("Brak numeru domu w adresie"));
}

void TdmKomunikacjaNFZ::TestujUprawnienie(const TKvnXMLNode& ANode, QString& AError) {
    PodmiotFinansujacy(ANode, AError, false);
    const TKvnXMLNode* dok = Dziecko(&ANode, "dokument");
    if (dok == nullptr)
        return;
    if (const TKvnXMLNode* karta = Dziecko(dok, "karta"); karta != nullptr && Pusty(karta, "numer")) {
        Dodaj(AError, QStringLiteral("Brak numeru karty ubezpieczenia"));
        return;
    }
    if (const TKvnXMLNode* decyzja = Dziecko(dok, "decyzja");
        decyzja != nullptr && BezDaty(decyzja, "data-od")) {
        Dodaj(AError, QStringLiteral("Brak daty w decyzji wójta / burmistrza"));
        return;
    }
    if (const TKvnXMLNode* ue = Dziecko(dok, "dokum-ue")) {
        DokumentyUE(ue, AError, "");
        return;
    }
    if (NiepelnyInnyDokument(Dziecko(dok, "dokum-inne-upraw")))
        Dodaj(AError, QStringLiteral("Brak pełnych danych innego dokumentu potwierdzającego uprawnienia"));
    else if (NiepelnaKartaPolaka(Dziecko(dok, "karta-polaka")))
        Dodaj(AError, QStringLiteral("Brak pełnych danych Karty Polaka"));
}

void TdmKomunikacjaNFZ::TestujUprawnienie2013(const TKvnXMLNode& ANode, QString& AError) {
    if (BezDaty(&ANode, "data-od"))
        Dodaj(AError, QStringLiteral("Brak daty początku obowiązywania uprawnienia"));
    if (BezDaty(&ANode, "data-do"))
        Dodaj(AError, QStringLiteral("Brak daty końca obowiązywania uprawnienia"));
    PodmiotFinansujacy(ANode, AError, true);
    const TKvnXMLNode* dok = Dziecko(&ANode, "of-dokument");
    if (dok == nullptr)
        return;
    if (const TKvnXMLNode* karta = Dziecko(dok, "of-karta"); karta != nullptr && Pusty(karta, "numer")) {
        Dodaj(AError, QStringLiteral("Brak numeru karty ubezpieczenia"));
        return;
    }
    if (const TKvnXMLNode* decyzja = Dziecko(dok, "of-decyzja")) {
        if (BezDaty(decyzja, "data-od")) {
            Dodaj(AError, QStringLiteral("Brak daty początku ważności w decyzji wójta / burmistrza"));
            return;
        }
        if (BezDaty(decyzja, "data-do")) {
            Dodaj(AError, QStringLiteral("Brak daty końca ważności w decyzji wójta / burmistrza"));
            return;
        }
    }
    if (const TKvnXMLNode* ue = Dziecko(dok, "of-dokum-ue")) {
        DokumentyUE(ue, AError, "of-");
        return;
    }
    if (NiepelnyInnyDokument(Dziecko(dok, "of-dokum-inne-upraw"))) {
        Dodaj(AError, QStringLiteral("Brak pełnych danych innego dokumentu potwierdzającego uprawnienia"));
    } else if (NiepelnaKartaPolaka(Dziecko(dok, "of-karta-polaka"))) {
        Dodaj(AError, QStringLiteral("Brak pełnych danych Karty Polaka"));
    } else if (const TKvnXMLNode* leg = Dziecko(dok, "of-leg-em");
               leg != nullptr && (Pusty(leg, "numer") || Pusty(leg, "instytucja"))) {
        Dodaj(AError, QStringLiteral("Brak pełnych danych legitymacji rencisty / emeryta"));
    } else if (const TKvnXMLNode* inny = Dziecko(dok, "of-inny");
               inny != nullptr && (Pusty(inny, "nazwa") || Pusty(inny, "podmiot"))) {
        Dodaj(AError, QStringLiteral("Brak pełnych danych dokumentu potwierdzającego prawo do świadczeń"));
    } else if (const TKvnXMLNode* el = Dziecko(dok, "of-dokument-el");
               el != nullptr && (Pusty(el, "id") || BezDaty(el, "data"))) {
        Dodaj(AError, QStringLiteral("Brak pełnych danych dokumentu eWUŚ"));
    } else if (const TKvnXMLNode* osw = Dziecko(dok, "of-oswiadczenie");
               osw != nullptr &&
               (Pusty(osw, "id") || Pusty(osw, "typ-oswiadczenia") ||
                Liczba(osw, "podstawa-uprawnien-do-swiadczen") == 0 || BezDaty(osw, "data"))) {
        Dodaj(AError, QStringLiteral("Brak pełnych danych oświadczenia o prawie do świadczeń"));
    }
}

void TdmKomunikacjaNFZ::TestujPersonelRealizujacy(const TKvnXMLNode& ANode, QString& AError) {
    const QString typ = Atr(&ANode, "typ");
    const QString wartosc = Atr(&ANode, "wartosc");
    if (typ.isEmpty() || wartosc.isEmpty()) {
        Dodaj(AError, QStringLiteral("Brak danych personelu realizującego"));
        return;
    }
    if (typ == u"1") {
        if (!SprawdzNumerPWZ(wartosc).isEmpty() && Atr(&ANode, "typ-pers") == u"11")
            Dodaj(AError, QStringLiteral("Błędny nr prawa wykonywania zawodu personelu realizującego"));
        return;
    }
    if (typ == u"2" && !SumaKontrolnaPesel(wartosc, true))
        Dodaj(AError, QStringLiteral("Błędny pesel personelu realizującego"));
}

void TdmKomunikacjaNFZ::TestujPozycjeRozliczeniowa(const TKvnXMLNode& ANode, const QDateTime&,
                                                   const QDateTime&, QString& AError) {
    const TKvnXMLNode* d = Dziecko(&ANode, "nfz:dane-poz-rozl");
    if (d == nullptr)
        return;
    const QString dla = QStringLiteral(" ") + Atr(d, "prod-jedn");
    if (Pusty(d, "prod-kontr"))
        Dodaj(AError, QStringLiteral("Brak produktu kontraktowego dla") + dla);
    if (Liczba(d, "wyroznik") == 0)
        Dodaj(AError, QStringLiteral("Brak wyróżnika dla świadczenia") + dla);
    if (Pusty(d, "nr-umowy"))
        Dodaj(AError, QStringLiteral("Brak umowy dla świadczenia") + dla);
    if (BezDaty(d, "data-od"))
        Dodaj(AError, QStringLiteral("Brak daty początku wykonania świadczenia") + dla);
    if (BezDaty(d, "data-do"))
        Dodaj(AError, QStringLiteral("Brak daty końca wykonania świadczenia") + dla);
    if (const TKvnXMLNode* z = Dziecko(d, "nfz:zgoda-plat");
        z != nullptr && (Pusty(z, "typ-zgody") || Pusty(z, "nr-zgody")))
        Dodaj(AError, QStringLiteral("Brak pełnych danych zgody płatnika"));
    if (const TKvnXMLNode* c = Dziecko(d, "nfz:chemioterapia")) {
        if (Pusty(c, "il-subst-cz"))
            Dodaj(AError, QStringLiteral("Brak ilości substancji czynnej w chemioterapii dla") + dla);
        if (Atr(c, "podane-do-domu") == u"T" && Liczba(c, "liczba-dni") == 0)
            Dodaj(AError,
                  QStringLiteral("Nie podano ilości dni, na które wydano leki w chemioterapii dla") + dla);
        if (Atr(c, "typ-param") == u"M" && Liczba(c, "masa") == 0)
            Dodaj(AError, QStringLiteral("Brak masy pacjenta dla świadczenia") + dla);
        if (Atr(c, "typ-param") == u"P" && Liczba(c, "powierzchnia") == 0)
            Dodaj(AError, QStringLiteral("Brak powierzchnii ciała pacjenta dla świadczenia") + dla);
        const TKvnXMLNode* faktura = Dziecko(c, "nfz:faktura-zakup");
        if (faktura == nullptr)
            faktura = Dziecko(d, "nfz:faktura-zakup");
        if (faktura != nullptr) {
            if (Pusty(faktura, "nip-sprzedajacego"))
                Dodaj(AError, QStringLiteral("Brak NIP w fakturze dla chemioterapii dla") + dla);
            if (Pusty(faktura, "nr-faktury"))
                Dodaj(AError, QStringLiteral("Brak numeru faktury dla chemioterapii dla") + dla);
            // From version 8 the invoice keeps its quantity in a child of its own.
            const TKvnXMLNode* chem = Dziecko(faktura, "nfz:dane-poz-chem");
            if (Pusty(chem != nullptr ? chem : faktura, "il-subst-cz"))
                Dodaj(AError,
                      QStringLiteral("Brak ilości substancji czynnej na fakturze dla chemioterapii dla") +
                          dla);
        }
    }
    if (const TKvnXMLNode* u = Dziecko(d, "nfz:umiej-wyk");
        u != nullptr && (Pusty(u, "typ-kodu") || Pusty(u, "kod")))
        Dodaj(AError, QStringLiteral("Brak pełnych danych umiejscowienia wykonania świadczenia") + dla);
    if (const TKvnXMLNode* lek = Dziecko(d, "nfz:lek");
        lek != nullptr &&
        (Liczba(lek, "id-leku") == 0 || Liczba(lek, "jed-miary") == 0 || Liczba(lek, "ilosc-leku") == 0))
        Dodaj(AError, QStringLiteral("Brak pełnych danych o podanych lekach dla świadczenia") + dla);
}
