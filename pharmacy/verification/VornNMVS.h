/* The 14 exports of the medicine-verification library VornNMVS, as the pharmacy program calls
 * them. Texts go in as zero-terminated UTF-16 strings; every text result comes back through an
 * out-parameter as a pointer to a zero-terminated UTF-16 string that the library owns and may
 * reuse at its next call, so the caller copies it at once. The function result is a one-byte
 * Boolean: true when the call itself succeeded. The platform's default calling convention. */
#ifndef VORN_NMVS_H
#define VORN_NMVS_H

#ifdef __cplusplus
typedef char16_t VornZnak;
extern "C" {
#else
#include <stdbool.h>
#include <uchar.h>
typedef char16_t VornZnak;
#endif

typedef const VornZnak* VornTekst;

/* What the library's own build puts before its exports (their visibility); nothing for callers. */
#ifndef VORN_API
#define VORN_API
#endif

VORN_API bool Instalacja(VornTekst numerCertyfikatu, VornTekst wersjaProgramu, VornTekst loginKlienta,
                         VornTekst loginUzytkownika, VornTekst haslo, VornTekst* blad);
VORN_API bool PingSupport_pack(VornTekst* blad);
VORN_API bool PingSingle_pack(VornTekst* blad);
VORN_API bool PingMixed_bulk(VornTekst* blad);
VORN_API bool ZmianaHasla(VornTekst transakcja, VornTekst stareHaslo, VornTekst noweHaslo, VornTekst* blad,
                          VornTekst* komentarz);
VORN_API bool Weryfikacja(VornTekst transakcja, VornTekst kodProduktu, VornTekst typKodu, VornTekst seria,
                          VornTekst waznosc, VornTekst numerOpakowania, bool* zarejestrowano,
                          VornTekst* transakcjaNMVS, VornTekst* czasOdpowiedzi, VornTekst* blad,
                          VornTekst* statusNMVS, VornTekst* przyczyna, VornTekst* komentarz);
VORN_API bool RejestracjaPobrania(VornTekst transakcja, VornTekst kodProduktu, VornTekst typKodu,
                                  VornTekst seria, VornTekst waznosc, VornTekst numerOpakowania,
                                  bool* zarejestrowano, VornTekst* transakcjaNMVS, VornTekst* czasOdpowiedzi,
                                  VornTekst* blad, VornTekst* statusNMVS, VornTekst* przyczyna,
                                  VornTekst* komentarz);
VORN_API bool RejestracjaProbki(VornTekst transakcja, VornTekst kodProduktu, VornTekst typKodu,
                                VornTekst seria, VornTekst waznosc, VornTekst numerOpakowania,
                                bool* zarejestrowano, VornTekst* transakcjaNMVS, VornTekst* czasOdpowiedzi,
                                VornTekst* blad, VornTekst* statusNMVS, VornTekst* przyczyna,
                                VornTekst* komentarz);
VORN_API bool RejestracjaZniszczenia(VornTekst transakcja, VornTekst kodProduktu, VornTekst typKodu,
                                     VornTekst seria, VornTekst waznosc, VornTekst numerOpakowania,
                                     bool* zarejestrowano, VornTekst* transakcjaNMVS,
                                     VornTekst* czasOdpowiedzi, VornTekst* blad, VornTekst* statusNMVS,
                                     VornTekst* przyczyna, VornTekst* komentarz);
VORN_API bool RejestracjaKradziezy(VornTekst transakcja, VornTekst kodProduktu, VornTekst typKodu,
                                   VornTekst seria, VornTekst waznosc, VornTekst numerOpakowania,
                                   bool* zarejestrowano, VornTekst* transakcjaNMVS, VornTekst* czasOdpowiedzi,
                                   VornTekst* blad, VornTekst* statusNMVS, VornTekst* przyczyna,
                                   VornTekst* komentarz);
VORN_API bool WyrejestrowaniePobrania(VornTekst transakcja, VornTekst kodProduktu, VornTekst typKodu,
                                      VornTekst seria, VornTekst waznosc, VornTekst numerOpakowania,
                                      bool* zarejestrowano, VornTekst* transakcjaNMVS,
                                      VornTekst* czasOdpowiedzi, VornTekst* blad, VornTekst* statusNMVS,
                                      VornTekst* przyczyna, VornTekst* komentarz);
VORN_API bool WyrejestrowanieProbki(VornTekst transakcja, VornTekst kodProduktu, VornTekst typKodu,
                                    VornTekst seria, VornTekst waznosc, VornTekst numerOpakowania,
                                    bool* zarejestrowano, VornTekst* transakcjaNMVS,
                                    VornTekst* czasOdpowiedzi, VornTekst* blad, VornTekst* statusNMVS,
                                    VornTekst* przyczyna, VornTekst* komentarz);
VORN_API bool WyslanieGrupowe(VornTekst transakcja, VornTekst dane, bool* zarejestrowano,
                              VornTekst* transakcjaNMVS, VornTekst* blad, VornTekst* komentarz);
VORN_API bool PobranieGrupowe(VornTekst transakcjaNMVS, bool* zarejestrowano, VornTekst* dane,
                              VornTekst* transakcjaNMVSWyniku, VornTekst* blad, VornTekst* komentarz);

#ifdef __cplusplus
}
#endif

#endif
