; A profile table's band: the profile drawn with x the station and y the
; level, grades 2 %, 2 % and -1 %; the datum LINE at y 100; and readers of
; what the band functions drew on layer 0.
(entmake '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (8 . "PROFILE") (100 . "AcDbPolyline")
           (70 . 0) (10 0.0 100.0) (10 10.0 100.2) (10 20.0 100.4) (10 30.0 100.3)))
(setq grade-profile (entlast))
(entmake '((0 . "LINE") (8 . "DATUM") (10 -10.0 100.0 0.0) (11 40.0 100.0 0.0)))
(setq datum-line (entlast))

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

; The LINEs drawn as (x1 y1 x2 y2).
(defun band-lines ()
  (mapcar '(lambda (e) (list (cadr (assoc 10 e)) (caddr (assoc 10 e))
                             (cadr (assoc 11 e)) (caddr (assoc 11 e))))
          (band-entities "LINE")))

(defun band-clear ()
  (foreach type '("LINE" "TEXT" "MTEXT")
    (foreach e (band-entities type) (entdel (cdr (assoc -1 e))))))
