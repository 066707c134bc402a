; Survey points as the survey import draws them: inserts of the block PCT
; whose first three attributes hold the point's name, level and code.
(entmake '((0 . "BLOCK") (2 . "PCT") (10 0.0 0.0 0.0) (70 . 2)))
(entmake '((0 . "ENDBLK")))

(defun survey-attribute (tag value)
  (entmake (list '(0 . "ATTRIB") '(10 0.0 0.0 0.0) '(40 . 1.0) (cons 1 value) (cons 2 tag))))

; (survey-point "P1" 1.0 2.0 "35.5" "KERB"): level and code as texts.
(defun survey-point (name x y level code)
  (entmake (list '(0 . "INSERT") '(2 . "PCT") '(66 . 1) (list 10 x y 0.0)))
  (survey-attribute "NAME" name)
  (survey-attribute "Z" level)
  (survey-attribute "CODE" code)
  (entmake '((0 . "SEQEND"))))
