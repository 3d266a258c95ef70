-- An import schema of the demo: the wholesalers' XML invoice mapped for the ward pharmacy's
-- receipts (type "APT+"), so that "Import dokumentu" can fill a receipt at once.
INSERT INTO SCHEMATYIMPORTU (KLUCZ, NAZWA, TYPSCHEMATU, ZRODLO, SCHEMAT, UTWORZYL, UTWORZONO)
VALUES (17301, 'Hurtownia - faktura XML', 'APT+', 'FAKTURA.XML',
    '[OGOLNE]' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'FORMATDATY=1' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'USUWANIEPOODCZYCIE=N' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    '[POLACZENIA]' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'PRD_NAZWA_HANDL=Nazwa' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'MAG_SERIA=seria' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'MAG_DATA_WAZNOSCI=data_waznosci' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'MAG_KOD_KRESKOWY=kod_kreskowy' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'DOK_ILOSC=ilosc' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'DOK_CENA=cena_netto' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'DOK_TYP_CENY="N"' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'DOK_STAWKA_VAT=stawka_vat' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'DOK_UPUST=upust' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'DOK_WARTOSC=wartosc_brutto' || ASCII_CHAR(13) || ASCII_CHAR(10),
    1, CURRENT_TIMESTAMP);
