-- Demo data of the ward's clinical record: the form sets of the internal ward's physicians'
-- observations and nursing record, and an operation in the procedures' catalogue.

INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, ZAKRES)
VALUES (7401, 'SAMOPOCZUCIE', 'Samopoczucie', 'W', '1=Dobre
2=Średnie
3=Złe
');
INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (7402, 'BADANIE_FIZ', 'Badanie fizykalne', 'U');
INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (7403, 'BOL', 'Natężenie bólu (0-10)', 'I');
INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (7404, 'DZIALANIA', 'Wykonane działania', 'U');

INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA, OPIS)
VALUES (7411, 'OBSLEK', 'Obserwacja lekarska', '[lblSamopoczucie]
TypPola=TTEXT
Caption=Samopoczucie
Left=8
Top=8
Width=100
Height=20
[cbSamopoczucie]
TypPola=TDBMWYBOR
KluczPojecia=7401
Left=120
Top=8
Width=150
Height=22
[lblBadanie]
TypPola=TTEXT
Caption=Badanie fizykalne
Left=8
Top=40
Width=100
Height=20
[mmBadanie]
TypPola=TDBMNOTES
KluczPojecia=7402
Left=120
Top=40
Width=300
Height=80
');
INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA, OPIS)
VALUES (7412, 'PIELEGN', 'Działania pielęgniarskie', '[lblBol]
TypPola=TTEXT
Caption=Ból (0-10)
Left=8
Top=8
Width=100
Height=20
[edBol]
TypPola=TDBMPOLE
KluczPojecia=7403
Left=120
Top=8
Width=60
Height=22
[lblDzialania]
TypPola=TTEXT
Caption=Działania
Left=8
Top=40
Width=100
Height=20
[mmDzialania]
TypPola=TDBMNOTES
KluczPojecia=7404
Left=120
Top=40
Width=300
Height=80
');
INSERT INTO POLA (FORMATKA, POJECIE) VALUES (7411, 7401);
INSERT INTO POLA (FORMATKA, POJECIE) VALUES (7411, 7402);
INSERT INTO POLA (FORMATKA, POJECIE) VALUES (7412, 7403);
INSERT INTO POLA (FORMATKA, POJECIE) VALUES (7412, 7404);
INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES (7421, 7411);
INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES (7422, 7412);
UPDATE ZAKLADY SET ZESTAWOBS = '7421', ZESTAWPIEL = '7422' WHERE KLUCZ = 103;

INSERT INTO PROCEDURY (KLUCZ, TYP, SYMBOL, MKPM, NAZWA, CENA, AKTYWNA, WERSJA, NFZ, UTWORZYL, UTWORZONO)
VALUES (7431, 'O', 'APPEND', '47.01', 'Appendektomia laparoskopowa', 2500, 'T', 1, 'T', 1, CURRENT_TIMESTAMP);
