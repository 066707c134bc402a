; One point job, as the CAD-side commands run it: Sorvan started in mode DPT
; on a survey point file, drawing it at once (position 7 "1"), its reply
; checked, and the processed points it wrote drawn into the drawing: a circle
; for each point on layer SURVEY_POINTS and its label on layer SURVEY_TEXTS
; where the processing placed it, the name and the code on the upper line and
; the level on the lower one (the label kind "name and height" of the job's
; configuration, whose box holds two lines above and below the label's
; anchor).
;
; The sizes are those of the job's configuration (Sorvan.cfg): plan scale
; 1:5000, text height 1.5 mm, width factor 0.85, point diameter 1 mm.
;
; Set before loading (cadhost --eval):
;   *sorvan*  the Sorvan program, in a folder of its own (loading Sorvan.lsp of
;             an installed program folder sets it)
;   *points*  the survey point file (name, northing, easting, level, code)
; *job-result* is the number of points drawn, else the message of the step
; that failed.

(setq *job-scale* (/ 5000.0 1000.0)
      *job-text-height* (* 1.5 *job-scale*)
      *job-width-factor* 0.85
      *job-point-radius* (/ (* 1.0 *job-scale*) 2.0)
      ; The label's box: 0.6 mm of space and 0.1 mm of line around the text.
      *job-label-gap* (* 0.6 *job-scale*)
      *job-label-line* (* 0.1 *job-scale*))

(defun job-stop (message)
  (princ (strcat "\nSorvan point job: " message "\n"))
  (setq *job-result* message)
  nil)

(defun job-folder (program / i)
  (setq i (strlen program))
  (while (and (> i 0) (/= (substr program i 1) "/")) (setq i (1- i)))
  (substr program 1 i))

; The fields of a processed-points line, split at each "|".
(defun job-fields (line / fields at)
  (while (setq at (vl-string-search "|" line))
    (setq fields (cons (substr line 1 at) fields)
          line (substr line (+ at 2))))
  (reverse (cons (vl-string-right-trim "\r" line) fields)))

; A point name without the double quotes the file puts around names holding
; a blank, "," or ";".
(defun job-name (text / n)
  (setq n (strlen text))
  (if (and (> n 1) (= (substr text 1 1) "\"") (= (substr text n 1) "\""))
    (substr text 2 (- n 2))
    text))

; A TEXT of the label, starting at (x, y), or ending there when `right`.
(defun job-text (layer x y text right)
  (entmake (append (list '(0 . "TEXT") (cons 8 layer) (list 10 x y 0.0)
                         (cons 40 *job-text-height*) (cons 41 *job-width-factor*) (cons 1 text)
                         '(7 . "STANDARD"))
                   (if right (list '(72 . 2) (list 11 x y 0.0))))))

; Draws one processed point: northing and easting are the drawing's y and x.
; The label's anchor (fields 8 and 9) is on the middle line of its box, at
; its end nearest the point: its left end east of the point, its right end
; west of it.
(defun job-draw-point (fields / name north east level code xs ys west half)
  (setq name (job-name (nth 0 fields))
        north (atof (nth 1 fields))
        east (atof (nth 2 fields))
        level (nth 3 fields)
        code (nth 4 fields)
        xs (atof (nth 7 fields))
        ys (atof (nth 8 fields))
        west (< ys east)
        ys (if west (- ys (/ *job-label-gap* 2.0)) (+ ys (/ *job-label-gap* 2.0)))
        half (/ (+ *job-label-gap* *job-label-line*) 2.0))
  (and (entmake (list '(0 . "CIRCLE") '(8 . "SURVEY_POINTS") (list 10 east north (atof level))
                      (cons 40 *job-point-radius*)))
       (job-text "SURVEY_TEXTS" ys (+ xs half) (if (= code "") name (strcat name " " code)) west)
       (job-text "SURVEY_TEXTS" ys (- xs half *job-text-height*) level west)))

; Draws the points of the processed-points file; their number, or nil when
; one could not be drawn.
(defun job-draw-points (file / lines fields count)
  (setq count 0)
  (foreach line (qvlr file nil nil nil)
    (setq fields (job-fields line))
    (cond
      ((null count))
      ((< (length fields) 13) (setq count nil))
      ((job-draw-point fields) (setq count (1+ count)))
      (T (setq count nil))))
  count)

(defun job-run (/ folder processed drawn)
  (setq *job-result* nil)
  (cond
    ((not (= (type *sorvan*) 'STR))
     (job-stop "set *sorvan* to the Sorvan program first"))
    ((not (and (= (type *points*) 'STR) (findfile *points*)))
     (job-stop "set *points* to an existing survey point file first"))
    (T
     (setq folder (job-folder *sorvan*)
           processed (strcat *sorvan* ".$$$"))
     (cond
       ((progn (qvse T *sorvan* "DPT" folder "0" "24" *points* "1") (not (qvec)))
        (job-stop "Sorvan drew no points"))
       ((not (findfile processed))
        (job-stop "Sorvan wrote no processed points"))
       ((not (setq drawn (job-draw-points processed)))
        (job-stop "a processed point could not be drawn"))
       (T (setq *job-result* drawn)))))
  (princ))

(job-run)
