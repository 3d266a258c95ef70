-- Demo data of the NFZ invoice dialog ("Faktury NFZ"): a second annex of the internal ward's
-- contract (payer "06") with its monthly products, the price of a point on both, a services
-- template of this month with 20 settled services, a declarations template, one
-- declaration-settlement message of the contract, the NFZ branch as the firm of NFZ invoices
-- ("Firma"/"OddzialNFZ") and a sales register of NFZ invoices.

INSERT INTO FIRMY (KLUCZ, GRUPA, NAZWA, NAZWA1, SKROT, VAT, NIP, NIPBEZKRESEK, UE_KRAJ, ADRKRAJ, ADRMIEJSCOWOSC, ADRKODPOCZTOWY, ADRULICA, ADRDOM, AKTYWNA, UTWORZYL, UTWORZONO)
VALUES (1500, 'N', 'NFZ Małopolski OW', 'Narodowy Fundusz Zdrowia Małopolski Oddział Wojewódzki', 'NFZ MOW', 'N', '676-22-12-345', '6762212345', 'PL', 'Polska', 'Kraków', '31-010', 'Batorego', '8', 'T', 1, CURRENT_TIMESTAMP);

UPDATE Systemu_dane SET ZMIENNE = REPLACE(ZMIENNE, '[Firma]' || ASCII_CHAR(13) || ASCII_CHAR(10), '[Firma]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'OddzialNFZ=1500' || ASCII_CHAR(13) || ASCII_CHAR(10))
WHERE KLUCZ = 1 AND ZMIENNE CONTAINING '[Firma]' AND ZMIENNE NOT CONTAINING 'OddzialNFZ=';

INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, UTWORZYL, UTWORZONO)
VALUES (4150, EXTRACT(YEAR FROM CURRENT_DATE), 'F', 'FS', 'NFZ', 'Faktury NFZ', 1, CURRENT_TIMESTAMP);

SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE VARIABLE ROK INTEGER;
  DECLARE VARIABLE MIESIAC INTEGER;
  DECLARE VARIABLE I INTEGER = 1;
BEGIN
  ROK = EXTRACT(YEAR FROM CURRENT_DATE);
  MIESIAC = EXTRACT(MONTH FROM CURRENT_DATE);
  UPDATE UMOWY_NFZ SET KOD_PLATNIKA = '06' WHERE KLUCZ = 1300;
  INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, RODZAJ_SWIADCZENIA, KOD_PLATNIKA)
  VALUES (1300, 1, '07/OW/' || :ROK, :ROK, '03', '06');
  UPDATE PRODUKTY_UMOWY SET CENA = 1, ILOSC = 20000 WHERE UMOWA = 1300 AND CENA IS NULL;
  WHILE (I <= 12) DO
  BEGIN
    INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, MIESIAC, WYROZNIK, ID_PAKIETU, CENA, ILOSC)
    VALUES (1510 + :I, 1300, 1, 1301, :I, 1, 1, 1, 22000);
    INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD, ILOSC) VALUES (1510 + :I, 103, 22000);
    INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, MIESIAC, WYROZNIK, ID_PAKIETU, CENA, ILOSC)
    VALUES (1530 + :I, 1300, 1, 1302, :I, 1, 1, 1, 2000);
    INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD, ILOSC) VALUES (1530 + :I, 103, 2000);
    I = I + 1;
  END
  -- Template 1501: 20 days in hospital settled this month.
  I = 1;
  WHILE (I <= 20) DO
  BEGIN
    INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, SWIADCZENIE, PRODUKT, WYROZNIK, ZAKLAD, PUNKTY, OPLATA_PACJENTA, ILOSC, ILOSC_ROZL, UMOWA_NFZ)
    VALUES (15000 + :I, 1301, 1301, 1, 103, 15, 0, 1, 1, 1300);
    INSERT INTO ROZLICZENIA_SWIADCZEN (KLUCZ, SWIADCZENIE_PACJENTA, UMOWA_NFZ, SZABLON_RACHUNKU, SZABLON_KOR, TYP_RACH_NFZ, PRODUKT, ILOSC_ROZL, PUNKTY_ROZL, MIESIAC, ROK, TYP_DOKUMENTU, POPRAWNOSC)
    VALUES (15000 + :I, 15000 + :I, 1300, 1501, 0, '1', 1301, 1, 15, :MIESIAC, :ROK, 1, '00');
    I = I + 1;
  END
  -- Template 1502: declarations of the month, one of them negatively verified.
  I = 1;
  WHILE (I <= 5) DO
  BEGIN
    INSERT INTO ROZLICZENIA_DEKLARACJI (KLUCZ, DEKLARACJA, UMOWA_NFZ, SZABLON_RACHUNKU, SZABLON_KOR, TYP_RACH_NFZ, MIESIAC, ROK, TYP_DOKUMENTU, SWIADCZENIE, PRODUKT, WYROZNIK, WSP_KORYGUJACY, POPRAWNOSC)
    VALUES (15100 + :I, 15100 + :I, 1300, 1502, 0, '1', :MIESIAC, :ROK, 1, 1301, 1301, 1, 1, IIF(:I = 5, '02', '00'));
    I = I + 1;
  END
  INSERT INTO KOMUNIKACJANFZ (KLUCZ, TYP, NUMER, ROK, MIESIAC, NAZWAPLIKU, UMOWA_NFZ, XML)
  VALUES (15200, 'Z_RDP', 1503, :ROK, :MIESIAC, 'C:\NFZ\RDZ_1503.xml', 1300,
    '<?xml version="1.0" encoding="utf-8"?>' ||
    '<komunikat xmlns="http://centrum.nfz.demo/" xmlns:nfz="http://nfz.demo/" typ="RDZ" wersja="5.1">' ||
    '<swiadczeniodawca typ-id-swd="R" id-swd="061/000123"/>' ||
    '<nfz:szablon-rach-dekl-poz umowa="07/OW/' || :ROK || '" rok="' || :ROK || '" miesiac="' || :MIESIAC || '">' ||
    '<pozyc-rach-poz prod-kontr="03.4000.030.02" prod-jedn="5.52.01.0001451" wyroznik="1" lb-dekl="30">' ||
    '<stat-rach-poz><stat-rach-poz-kateg lb-dekl="12"/><stat-rach-poz-kateg lb-dekl="18"/></stat-rach-poz>' ||
    '</pozyc-rach-poz></nfz:szablon-rach-dekl-poz></komunikat>');
END^
SET TERM ; ^
