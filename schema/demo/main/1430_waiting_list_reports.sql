-- The NFZ waiting-list report of the current month as the message register keeps it: the internal
-- ward's general list (both categories, Jan Łukasik waiting) and its gastroscopy list with its
-- first free dates, and NFZ's confirmation 7.1.7 of it (a problem on the general list, the
-- gastroscopy list accepted), so that "Kolejki szpitalne" of Wrotnia shows the report with its
-- verdicts. The ward's ministry code parts go with its NFZ code. Keys 4310-4319.

UPDATE ZAKLADY SET NRJEDNOSTKI = '001' WHERE KLUCZ = 103 AND NRJEDNOSTKI IS NULL;
UPDATE ZAKLADY SET SYMBOL = '4000' WHERE KLUCZ = 103 AND SYMBOL IS NULL;

INSERT INTO KOMUNIKACJANFZ (KLUCZ, KIERUNEK, TYP, NUMER, DATA_WYSLANIA, ROK, MIESIAC, NAZWAPLIKU, RODZAJ_NALICZEN,
                            XML, UTWORZYL, UTWORZONO)
VALUES (4310, 'W', 'LIOCZ', 4310, CURRENT_TIMESTAMP, EXTRACT(YEAR FROM CURRENT_DATE), EXTRACT(MONTH FROM CURRENT_DATE),
        'C:\NFZ\LIOCZ_4310.xml', 'A',
'<?xml version="1.0" encoding="windows-1250"?>
<komunikat xmlns:nfz="https://nfz.gov.pl/xml/swd-platnik/1" typ="LIOCZ" wersja="6.1.7" id-odb="06" nr-gen="4310" czas-gen="2026-03-01T08:00:00">
  <swiadczeniodawca typ-id-swd="P" id-swd="123456789"/>
  <spraw-l-oczek rok="2026" miesiac="2">
    <lista-oczek kod-res-7="001" nfz:id-tech-kom-org="4100" data-oceny="2026-02-28" wersja="1">
      <stat-listy-oczek>
        <podzbior-ocz kod-kateg="1" lb-oczekuj="12" rzecz-czas-oczek="34" lb-skreslonych-msc="5" lb-skreslonych-msc-wyk-s="4" lb-skreslonych-pol-wyk-s="11"/>
        <podzbior-ocz kod-kateg="2" lb-oczekuj="3" rzecz-czas-oczek="6" lb-skreslonych-msc="2" lb-skreslonych-msc-wyk-s="2" lb-skreslonych-pol-wyk-s="5"/>
      </stat-listy-oczek>
      <lista-osob>
        <oczekujacy>
          <ident-pacj typ-id="P" id-osoby="80051712345"/>
          <dane-osob imie="Jan" nazwisko="Łukasik"/>
          <adres kod-pocztowy="00-950" panstwo="Polska" miejscowosc="Warszawa" ulica="Długa" nr-domu="1"/>
          <lista kategoria="1">
            <lista-w nr-na-liscie="1" rozpoznanie="I10">
              <termin mom-zapisu="2026-02-02" operator="Kowalski Adam" data-plan="2026-03-30" doklad-plan="1"/>
            </lista-w>
          </lista>
        </oczekujacy>
      </lista-osob>
    </lista-oczek>
    <lista-oczek kod-res-7="001" nfz:id-tech-kom-org="4100" kod-proc="5.01.00.0000001" data-oceny="2026-02-28" wersja="1">
      <stat-listy-oczek>
        <podzbior-ocz kod-kateg="1" lb-oczekuj="4" rzecz-czas-oczek="20" lb-skreslonych-msc="1" lb-skreslonych-msc-wyk-s="1" lb-skreslonych-pol-wyk-s="3"/>
      </stat-listy-oczek>
    </lista-oczek>
  </spraw-l-oczek>
  <spraw-l-termin>
    <lista-oczek-pierw-wolny-termin kod-res-7="001" nfz:id-tech-kom-org="4100" kod-proc="5.01.00.0000001" wersja="1">
      <lista-termin data-przygotowania="2026-02-27">
        <podzbior-kat kod-kateg="1" termin="2026-04-14"/>
        <podzbior-kat kod-kateg="2" termin="2026-03-03"/>
      </lista-termin>
    </lista-oczek-pierw-wolny-termin>
  </spraw-l-termin>
</komunikat>', 1, CURRENT_TIMESTAMP);

INSERT INTO KOMUNIKACJANFZ (KLUCZ, KIERUNEK, TYP, NUMER, DATA_WYSLANIA, ROK, MIESIAC, NAZWAPLIKU, NUMER_POTW_PRZES,
                            XML, UTWORZYL, UTWORZONO)
VALUES (4311, 'P', 'P_LIO', 4311, CURRENT_TIMESTAMP, EXTRACT(YEAR FROM CURRENT_DATE), EXTRACT(MONTH FROM CURRENT_DATE),
        'C:\NFZ\P_LIO_LIOCZ_4310.xml', 4310,
'<?xml version="1.0" encoding="windows-1250"?>
<komunikat xmlns:nfz="https://nfz.gov.pl/xml/swd-platnik/1" typ="P_LIO" wersja="7.1.7" nr-gen="4311">
  <potw-danych>
    <potw-lista rok="2026" miesiac="2" nfz:id-tech-kom-org="04100">
      <lista-problem waga="B" kod="12" opis="Niezgodna liczba oczekujących"/>
      <lista-problem waga="O" kod="31" opis="Brak daty planowanej u 1 osoby"/>
    </potw-lista>
    <potw-lista rok="2026" miesiac="2" nfz:id-tech-kom-org="4100" kod-proc="5.01.00.0000001"/>
  </potw-danych>
</komunikat>', 1, CURRENT_TIMESTAMP);

INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC)
VALUES (101, 'O', 'R', 'NFZ', 0, 'PRNKOLEJKI', 'SEEK');
