; A profile table's band: a profile drawn with x the station and y the
; level, grades 2 %, 2 % and -1 %; the datum LINE at y 100; a second
; profile over a reference polyline at y 120 with vertical station lines;
; and readers of what the band functions drew on layer 0.
(entmake '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (8 . "PROFILE") (100 . "AcDbPolyline")
           (70 . 0) (10 0.0 100.0) (10 10.0 100.2) (10 20.0 100.4) (10 30.0 100.3)))
(setq grade-profile (entlast))
(entmake '((0 . "LINE") (8 . "DATUM") (10 -10.0 100.0 0.0) (11 40.0 100.0 0.0)))
(setq datum-line (entlast))

(entmake '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (8 . "PROFILE") (100 . "AcDbPolyline")
           (70 . 0) (10 0.0 130.0) (10 40.0 140.0)))
(setq level-profile (entlast))
(entmake '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (8 . "TERRAIN") (100 . "AcDbPolyline")
           (70 . 0) (10 0.0 120.0) (10 40.0 120.0)))
(setq terrain (entlast))
; Stations 10 (twice) and 30, one beyond the profile and a sloping line.
(setq station-lines (ssadd))
(foreach ends '(((10.0 0.0) (10.0 5.0)) ((30.0 5.0) (30.0 0.0)) ((10.0 1.0) (10.0 2.0))
                ((50.0 0.0) (50.0 5.0)) ((20.0 0.0) (21.0 5.0)))
  (entmake (list '(0 . "LINE") '(8 . "STATIONS") (append '(10) (car ends) '(0.0))
                 (append '(11) (cadr ends) '(0.0))))
  (ssadd (entlast) station-lines))

(defun band-entities (type / s i found)
  (if (setq s (ssget "X" (list (cons 0 type) '(8 . "0"))))
    (progn
      (setq i 0)
      (repeat (sslength s)
        (setq found (cons (entget (ssname s i)) found) i (1+ i)))
      (reverse found))))

; The texts of the TEXT or MTEXT entities drawn, in drawing order.
(defun band-texts (type)
  (mapcar '(lambda (e) (cdr (assoc 1 e))) (band-entities type)))

; The labels drawn as (x text).
(defun band-labels ()
  (mapcar '(lambda (e) (list (cadr (assoc 10 e)) (cdr (assoc 1 e)))) (band-entities "TEXT")))

; The LINEs drawn as (x1 y1 x2 y2).
(defun band-lines ()
  (mapcar '(lambda (e) (list (cadr (assoc 10 e)) (caddr (assoc 10 e))
                             (cadr (assoc 11 e)) (caddr (assoc 11 e))))
          (band-entities "LINE")))

(defun band-clear ()
  (foreach type '("LINE" "TEXT" "MTEXT")
    (foreach e (band-entities type) (entdel (cdr (assoc -1 e))))))
