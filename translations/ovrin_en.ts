<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>ovrin::AirDialog</name>
    <message>
        <source>Воздух</source>
        <translation>Air</translation>
    </message>
    <message>
        <source>Температура должна быть от -20 до 60 °C.</source>
        <translation>The temperature must be from -20 to 60 °C.</translation>
    </message>
    <message>
        <source>Влажность должна быть от 0 до 100 %.</source>
        <translation>The humidity must be from 0 to 100 %.</translation>
    </message>
    <message>
        <source>CO2 должен быть от 0 до 100000 ppm.</source>
        <translation>CO2 must be from 0 to 100000 ppm.</translation>
    </message>
    <message>
        <source>c = %1 м/с, ρ = %2 кг/куб.м</source>
        <translation>c = %1 m/s, ρ = %2 kg/m³</translation>
    </message>
    <message>
        <source>Температура, °C (от -20 до 60):</source>
        <translation>Temperature, °C (-20 to 60):</translation>
    </message>
    <message>
        <source>Влажность, % (от 0 до 100):</source>
        <translation>Humidity, % (0 to 100):</translation>
    </message>
    <message>
        <source>CO2, ppm (от 0 до 100000):</source>
        <translation>CO2, ppm (0 to 100000):</translation>
    </message>
</context>
<context>
    <name>ovrin::DecimalPoint</name>
    <message>
        <source>десятичный разделитель — точка: читается как %1</source>
        <translation>the decimal separator is a point: reads as %1</translation>
    </message>
</context>
<context>
    <name>ovrin::Dialogs</name>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Кривые *.csv (*.csv)</source>
        <translation>Curves *.csv (*.csv)</translation>
    </message>
    <message>
        <source>Чертёж PDF, одна страница (*.pdf)</source>
        <translation>Drawing PDF, one page (*.pdf)</translation>
    </message>
    <message>
        <source>Чертёж PDF, листы A4 (*.pdf)</source>
        <translation>Drawing PDF, A4 sheets (*.pdf)</translation>
    </message>
    <message>
        <source>Чертёж SVG (*.svg)</source>
        <translation>Drawing SVG (*.svg)</translation>
    </message>
    <message>
        <source>-листы.pdf</source>
        <translation>-sheets.pdf</translation>
    </message>
    <message>
        <source>Печать чертежа</source>
        <translation>Print the drawing</translation>
    </message>
    <message>
        <source>Сохранить изменения?</source>
        <translation>Save changes?</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Не сохранять</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Инструменты (*.ini *.txt)</source>
        <translation>Instruments (*.ini *.txt)</translation>
    </message>
</context>
<context>
    <name>ovrin::Drawing</name>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>от верха, мм</source>
        <translation>from top, mm</translation>
    </message>
    <message>
        <source>от низа, мм</source>
        <translation>from bottom, mm</translation>
    </message>
    <message>
        <source>диаметр, мм</source>
        <translation>diameter, mm</translation>
    </message>
    <message>
        <source>высота трубки, мм</source>
        <translation>chimney, mm</translation>
    </message>
    <message>
        <source>в модели</source>
        <translation>in model</translation>
    </message>
    <message>
        <source>Трость, эффективная длина %1 мм (в длину ствола не входит)</source>
        <translation>Reed, effective length %1 mm (not part of the body length)</translation>
    </message>
    <message>
        <source>Чертёж 1:1, размеры в мм · %1 · печатать в масштабе 100 %</source>
        <translation>Drawing 1:1, dimensions in mm · %1 · print at 100 % scale</translation>
    </message>
    <message>
        <source>Общая длина ствола: %1 мм</source>
        <translation>Total body length: %1 mm</translation>
    </message>
    <message>
        <source>Воздух: </source>
        <translation>Air: </translation>
    </message>
    <message>
        <source>Модель: </source>
        <translation>Model: </translation>
    </message>
    <message>
        <source>… и ещё %1 строк: все строки даёт экспорт строя в CSV</source>
        <translation>… and %1 more rows: the tuning CSV export gives them all</translation>
    </message>
    <message>
        <source>Точность: на сколько центов сдвигает ноты отверстие, рассверленное на 0.1 мм или сдвинутое на 1 мм к низу</source>
        <translation>Tolerance: how many cents a hole moves the notes when reamed 0.1 mm wider or moved 1 mm down</translation>
    </message>
    <message>
        <source>потери в стенках</source>
        <translation>wall losses</translation>
    </message>
    <message>
        <source>без потерь</source>
        <translation>lossless</translation>
    </message>
    <message>
        <source>; отверстия: простая модель</source>
        <translation>; tone holes: simple model</translation>
    </message>
    <message>
        <source>; отверстия: Лефевр–Скавоне (2012)</source>
        <translation>; tone holes: Lefebvre–Scavone (2012)</translation>
    </message>
    <message>
        <source>; открытый конец: масса</source>
        <translation>; open end: mass</translation>
    </message>
    <message>
        <source>; открытый конец: без фланца</source>
        <translation>; open end: unflanged</translation>
    </message>
    <message>
        <source>; открытый конец: с фланцем</source>
        <translation>; open end: flanged</translation>
    </message>
    <message>
        <source>ц на +0.1 мм</source>
        <translation>¢ per +0.1 mm</translation>
    </message>
    <message>
        <source>ц на 1 мм ниже</source>
        <translation>¢ per 1 mm down</translation>
    </message>
    <message>
        <source>двигает сильнее всего</source>
        <translation>moves most</translation>
    </message>
    <message>
        <source>Аппликатура</source>
        <translation>Fingering</translation>
    </message>
    <message>
        <source>Цель</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>F1, Гц</source>
        <translation>F1, Hz</translation>
    </message>
    <message>
        <source>Нота F1</source>
        <translation>F1 note</translation>
    </message>
    <message>
        <source>Откл., цент</source>
        <translation>Dev., cents</translation>
    </message>
    <message>
        <source>не вычислено</source>
        <translation>not computed</translation>
    </message>
    <message>
        <source>равномерный</source>
        <translation>equal</translation>
    </message>
    <message>
        <source>чистый</source>
        <translation>just</translation>
    </message>
    <message>
        <source>среднетоновый (¼ комы)</source>
        <translation>meantone (¼ comma)</translation>
    </message>
    <message>
        <source>Веркмейстер III</source>
        <translation>Werckmeister III</translation>
    </message>
    <message>
        <source>Кирнбергер III</source>
        <translation>Kirnberger III</translation>
    </message>
    <message>
        <source>Валлотти</source>
        <translation>Vallotti</translation>
    </message>
    <message>
        <source>свой</source>
        <translation>custom</translation>
    </message>
    <message>
        <source>Строй: A4 = %1 Гц, %2</source>
        <translation>Tuning: A4 = %1 Hz, %2</translation>
    </message>
    <message>
        <source> от </source>
        <translation> on </translation>
    </message>
    <message>
        <source> ц)</source>
        <translation> ¢)</translation>
    </message>
    <message>
        <source>; регистр: </source>
        <translation>; register: </translation>
    </message>
    <message>
        <source>октава</source>
        <translation>octave</translation>
    </message>
    <message>
        <source>дуодецима</source>
        <translation>twelfth</translation>
    </message>
    <message>
        <source>без имени</source>
        <translation>untitled</translation>
    </message>
    <message>
        <source>c = %1 м/с, ρ = %2 кг/м³</source>
        <translation>c = %1 m/s, ρ = %2 kg/m³</translation>
    </message>
    <message>
        <source>%1 °C, влажность %2 %, CO2 %3 ppm: </source>
        <translation>%1 °C, humidity %2 %, CO2 %3 ppm: </translation>
    </message>
    <message>
        <source>Чертёж не построить: длина или диаметр больше 100 м</source>
        <translation>The drawing cannot be made: a length or diameter exceeds 100 m</translation>
    </message>
    <message>
        <source>Чертёж не построить: %1 = %2 мм, а %3</source>
        <translation>The drawing cannot be made: %1 = %2 mm, but %3</translation>
    </message>
    <message>
        <source>длина сегмента должна быть больше нуля</source>
        <translation>a segment length must be more than zero</translation>
    </message>
    <message>
        <source>диаметр канала должен быть больше нуля</source>
        <translation>a bore diameter must be more than zero</translation>
    </message>
    <message>
        <source>диаметр отверстия должен быть больше нуля</source>
        <translation>a hole diameter must be more than zero</translation>
    </message>
    <message>
        <source>высота отверстия не может быть меньше нуля</source>
        <translation>a hole&apos;s chimney height cannot be less than zero</translation>
    </message>
    <message>
        <source>длина трости не может быть меньше нуля</source>
        <translation>the reed length cannot be less than zero</translation>
    </message>
    <message>
        <source>Чертёж не разрезать на листы: их было бы %1, а больше %2 не печатается; сохраните его одной страницей PDF или SVG</source>
        <translation>The drawing cannot be cut into sheets: there would be %1, and no more than %2 are printed; save it as a one-page PDF or SVG</translation>
    </message>
    <message>
        <source>Печать не началась: принтер недоступен</source>
        <translation>Printing did not start: the printer is not available</translation>
    </message>
    <message>
        <source>%1 · лист %2 из %3: ряд %4, столбец %5</source>
        <translation>%1 · sheet %2 of %3: row %4, column %5</translation>
    </message>
    <message>
        <source>Печатать в масштабе 100 %; листы совместить по крестам в полосах перекрытия</source>
        <translation>Print at 100 % scale; align the sheets by the crosses in the overlap strips</translation>
    </message>
    <message>
        <source>100 мм</source>
        <translation>100 mm</translation>
    </message>
    <message>
        <source>%1 · лист %2 из %3: таблицы</source>
        <translation>%1 · sheet %2 of %3: tables</translation>
    </message>
    <message>
        <source>Печатать в масштабе 100 %</source>
        <translation>Print at 100 % scale</translation>
    </message>
    <message>
        <source>F, Гц</source>
        <translation>F, Hz</translation>
    </message>
    <message>
        <source>Нота</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>вент</source>
        <translation>vent</translation>
    </message>
</context>
<context>
    <name>ovrin::Exports</name>
    <message>
        <source>Последний пересчёт не завершён: экспортировать нечего.</source>
        <translation>The last recomputation did not complete: there is nothing to export.</translation>
    </message>
    <message>
        <source>инструмент</source>
        <translation>instrument</translation>
    </message>
    <message>
        <source>чертёж-листы</source>
        <translation>drawing-sheets</translation>
    </message>
    <message>
        <source>без имени</source>
        <translation>untitled</translation>
    </message>
    <message>
        <source>Рисунки *.png (*.png)</source>
        <translation>Pictures *.png (*.png)</translation>
    </message>
    <message>
        <source>график</source>
        <translation>plot</translation>
    </message>
    <message>
        <source>Таблицы *.csv (*.csv)</source>
        <translation>Tables *.csv (*.csv)</translation>
    </message>
    <message>
        <source>столбцы</source>
        <translation>columns</translation>
    </message>
    <message>
        <source>строй</source>
        <translation>tuning</translation>
    </message>
    <message>
        <source>Звук *.wav (*.wav)</source>
        <translation>Sound *.wav (*.wav)</translation>
    </message>
    <message>
        <source>звук</source>
        <translation>sound</translation>
    </message>
    <message>
        <source>Рисунки PNG или SVG (*.png *.svg)</source>
        <translation>Pictures PNG or SVG (*.png *.svg)</translation>
    </message>
    <message>
        <source>график-с-подписями</source>
        <translation>labelled-plot</translation>
    </message>
    <message>
        <source>чертёж</source>
        <translation>drawing</translation>
    </message>
    <message>
        <source>Чертёж на листах…</source>
        <translation>Drawing on sheets…</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 лист %2 из %3</source>
        <translation>%1 sheet %2 of %3</translation>
    </message>
    <message>
        <source>Печать чертежа…</source>
        <translation>Printing the drawing…</translation>
    </message>
    <message>
        <source>У канала нет резонанса ниже 7040 Гц: ноты нет, звук не записан</source>
        <translation>The bore has no resonance below 7040 Hz: there is no note, and no sound was written</translation>
    </message>
</context>
<context>
    <name>ovrin::FieldTips</name>
    <message>
        <source>Отверстие %1: %2 мм от верха, %3 мм от низа</source>
        <translation>Hole %1: %2 mm from the top, %3 mm from the bottom</translation>
    </message>
    <message>
        <source>Открытый конец: %1 мм от верха (общая длина)</source>
        <translation>Open end: %1 mm from the top (total length)</translation>
    </message>
    <message>
        <source>Стык %1: %2 мм от верха, %3 мм от низа</source>
        <translation>Joint %1: %2 mm from the top, %3 mm from the bottom</translation>
    </message>
    <message>
        <source>читается как %1</source>
        <translation>reads as %1</translation>
    </message>
    <message>
        <source>Отверстия нет: %1 мм от верха, %2 мм от низа</source>
        <translation>No hole: %1 mm from the top, %2 mm from the bottom</translation>
    </message>
</context>
<context>
    <name>ovrin::FigureBox</name>
    <message>
        <source>«%1» — не в пределах %2; оставлено %3</source>
        <translation>“%1” is outside %2; %3 is kept</translation>
    </message>
</context>
<context>
    <name>ovrin::FitPanel</name>
    <message>
        <source>положения</source>
        <translation>positions</translation>
    </message>
    <message>
        <source>диаметры</source>
        <translation>diameters</translation>
    </message>
    <message>
        <source>длина</source>
        <translation>length</translation>
    </message>
    <message>
        <source>трость</source>
        <translation>reed</translation>
    </message>
    <message>
        <source>Подгонять:</source>
        <translation>Fit:</translation>
    </message>
    <message>
        <source>Подогнать</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Продолжить</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>сегмент не короче, мм:</source>
        <translation>segment at least, mm:</translation>
    </message>
    <message>
        <source>отверстие от, мм:</source>
        <translation>hole from, mm:</translation>
    </message>
    <message>
        <source>трость до, мм:</source>
        <translation>reed up to, mm:</translation>
    </message>
    <message>
        <source>L[10] до ×:</source>
        <translation>L[10] up to ×:</translation>
    </message>
    <message>
        <source>отверстие до, мм (0 — канал):</source>
        <translation>hole up to, mm (0: the bore):</translation>
    </message>
    <message>
        <source>между отверстиями от, мм:</source>
        <translation>hole spacing from, mm:</translation>
    </message>
    <message>
        <source>до:</source>
        <translation>to:</translation>
    </message>
    <message>
        <source>вычислений до:</source>
        <translation>evaluations up to:</translation>
    </message>
    <message>
        <source>любые</source>
        <translation>any</translation>
    </message>
    <message>
        <source>Свёрла мастера: шаг (0.5 — каждые полмиллиметра) или список диаметров через пробел (3 3.5 4 4.2 5). Каждый подобранный диаметр будет одним из них</source>
        <translation>The maker&apos;s drills: a step (0.5: every half millimetre) or a list of diameters separated by spaces (3 3.5 4 4.2 5). Every fitted diameter will be one of them</translation>
    </message>
    <message>
        <source>свёрла, мм:</source>
        <translation>drills, mm:</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>закреплены:</source>
        <translation>locked:</translation>
    </message>
    <message>
        <source>Отверстие уже просверлено: его место и диаметр не меняются</source>
        <translation>The hole is already drilled: its position and diameter do not change</translation>
    </message>
    <message>
        <source>Подгонка…</source>
        <translation>Fitting…</translation>
    </message>
    <message>
        <source>Подгонка невозможна: инструмент в нынешнем виде не считается.</source>
        <translation>Cannot fit: the instrument as it stands does not compute.</translation>
    </message>
    <message>
        <source>

Ввести в границы и подогнать?</source>
        <translation>

Bring it within the bounds and fit?</translation>
    </message>
    <message>
        <source>Ввести в границы</source>
        <translation>Bring within bounds</translation>
    </message>
    <message>
        <source>Подгонка не начата: </source>
        <translation>The fit did not start: </translation>
    </message>
    <message>
        <source>Подгонка отменена; инструмент не изменён.</source>
        <translation>Fit cancelled; the instrument is unchanged.</translation>
    </message>
    <message>
        <source>Инструмент изменился во время подгонки; её результат отброшен.</source>
        <translation>The instrument changed during the fit; its result was discarded.</translation>
    </message>
    <message>
        <source> Все цели достигнуты.</source>
        <translation> All targets reached.</translation>
    </message>
    <message>
        <source> Дальше не улучшается.</source>
        <translation> No further improvement.</translation>
    </message>
    <message>
        <source> Без свёрл было бы: худшее %1 ц, СКО %2 ц.</source>
        <translation> Without the drills it would be: worst %1 ¢, RMS %2 ¢.</translation>
    </message>
    <message>
        <source>%1 (%2) %3 ц</source>
        <translation>%1 (%2) %3 ¢</translation>
    </message>
    <message>
        <source> Цель не достигнута: </source>
        <translation> Target not reached: </translation>
    </message>
    <message>
        <source> Ноту со всеми закрытыми отверстиями двигают только «длина» и «трость».</source>
        <translation> The note with all holes closed is moved only by “length” and “reed”.</translation>
    </message>
    <message>
        <source> Упирается в границы: </source>
        <translation> At the bounds: </translation>
    </message>
    <message>
        <source> Закреплённое отверстие %1 держит %2.</source>
        <translation> Locked hole %1 holds %2.</translation>
    </message>
    <message>
        <source>Начало введено в границы. </source>
        <translation>The start was brought within the bounds. </translation>
    </message>
    <message>
        <source> Это хуже начала: инструмент не изменён.</source>
        <translation> This is worse than the start: the instrument is unchanged.</translation>
    </message>
    <message>
        <source> Ближе не позволяют сотые доли миллиметра, которыми записаны размеры.</source>
        <translation> The hundredths of a millimetre the sizes are written with allow no nearer.</translation>
    </message>
    <message>
        <source> Ближе не позволяют свёрла.</source>
        <translation> The drills allow no nearer.</translation>
    </message>
    <message>
        <source>вычислений: 100000, худшее отклонение 99999.9 ц</source>
        <translation>100000 evaluations, worst deviation 99999.9 ¢</translation>
    </message>
    <message>
        <source>вычислений: %1, худшее отклонение %2 ц</source>
        <translation>%1 evaluations, worst deviation %2 ¢</translation>
    </message>
    <message>
        <source>До: худшее %1 ц, СКО %2 ц. После: худшее %3 ц, СКО %4 ц (вычислений: %5).</source>
        <translation>Before: worst %1 ¢, RMS %2 ¢. After: worst %3 ¢, RMS %4 ¢ (%5 evaluations).</translation>
    </message>
    <message>
        <source> Достигнут предел вычислений (%1): «Продолжить» продолжит с этого места.</source>
        <translation> The limit of %1 evaluations was reached: “Continue” goes on from here.</translation>
    </message>
    <message>
        <source>Пределы: %1</source>
        <translation>Range: %1</translation>
    </message>
    <message>
        <source>канал</source>
        <translation>bore</translation>
    </message>
    <message>
        <source>канал ±, мм:</source>
        <translation>bore ±, mm:</translation>
    </message>
    <message>
        <source>конус до, °:</source>
        <translation>taper up to, °:</translation>
    </message>
    <message>
        <source> Канал: %1 мм.</source>
        <translation> Bore: %1 mm.</translation>
    </message>
</context>
<context>
    <name>ovrin::InstrumentDocument</name>
    <message>
        <source>Аппликатура </source>
        <translation>Fingering </translation>
    </message>
    <message>
        <source>Воздух</source>
        <translation>Air</translation>
    </message>
    <message>
        <source>Строй</source>
        <translation>Tuning</translation>
    </message>
    <message>
        <source>границы подгонки</source>
        <translation>fit bounds</translation>
    </message>
    <message>
        <source>Игрок</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>Подгонка</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Идёт подгонка: инструмент нельзя менять, пока она не закончится или не будет отменена.</source>
        <translation>A fit is running: the instrument cannot be changed until it ends or is cancelled.</translation>
    </message>
    <message>
        <source>Не всё в разделе [Tuning] прочитано; сохранится как есть:</source>
        <translation>Not all of the [Tuning] section was read; it will be saved as it is:</translation>
    </message>
    <message>
        <source>В таблице строя есть строки, которые не считаются:</source>
        <translation>The tuning table has rows that do not compute:</translation>
    </message>
    <message>
        <source>В разделе [Fit] неверные значения; взято по умолчанию, в файле сохранится как есть:</source>
        <translation>The [Fit] section has invalid values; the defaults are used, and the file keeps them as they are:</translation>
    </message>
    <message>
        <source>В разделе [Model] неизвестные значения; взято по умолчанию, в файле сохранится как есть:</source>
        <translation>The [Model] section has unknown values; the defaults are used, and the file keeps them as they are:</translation>
    </message>
    <message>
        <source>В разделе [Air] не прочитаны условия; сохранятся как есть:</source>
        <translation>The conditions in the [Air] section were not read; they will be saved as they are:</translation>
    </message>
    <message>
        <source>В разделе [Holes] не прочитан список отверстий; отверстия оставлены как были, в файле сохранится как есть:</source>
        <translation>The hole list in the [Holes] section was not read; the holes are left as they were, and the file keeps it as it is:</translation>
    </message>
    <message>
        <source>Пример </source>
        <translation>Example </translation>
    </message>
    <message>
        <source>Открыть </source>
        <translation>Open </translation>
    </message>
    <message>
        <source>Файл %1 не найден; он убран из списка недавних файлов.</source>
        <translation>File %1 was not found; it has been removed from the recent files.</translation>
    </message>
    <message>
        <source>В разделе [Player] неверные значения; взято по умолчанию, в файле сохранится как есть:</source>
        <translation>The [Player] section has invalid values; the defaults are used, and the file keeps them as they are:</translation>
    </message>
</context>
<context>
    <name>ovrin::LanguageMenu</name>
    <message>
        <source>Язык / Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Русский</source>
        <translation>Russian</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
</context>
<context>
    <name>ovrin::Listening</name>
    <message>
        <source>Звук</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>не считается: </source>
        <translation>does not compute: </translation>
    </message>
    <message>
        <source>звучит %1 Гц (%2), %3 ц от F1 = %4 Гц</source>
        <translation>sounds %1 Hz (%2), %3 ¢ from F1 = %4 Hz</translation>
    </message>
    <message>
        <source>не звучит: давления мало</source>
        <translation>does not sound: too little pressure</translation>
    </message>
    <message>
        <source>. Порог γ = %1 (при %2 Гц).</source>
        <translation>. Threshold γ = %1 (at %2 Hz).</translation>
    </message>
    <message>
        <source>
Нет звукового устройства: звук можно сохранить — «Файл → Экспорт → Звук (WAV)…».</source>
        <translation>
No audio device: the sound can be saved with “File → Export → Sound (WAV)…”.</translation>
    </message>
    <message>
        <source>Игрок</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>Играть с тростью: столбцы «Звучит» и «Порог γ» в строе</source>
        <translation>Play with a reed: the “Sounds” and “Threshold γ” columns in the tuning table</translation>
    </message>
    <message>
        <source>давление γ (порог около 1/3, 1 — трость закрыта):</source>
        <translation>pressure γ (threshold about 1/3, 1: reed closed):</translation>
    </message>
    <message>
        <source>амбушюр ζ:</source>
        <translation>embouchure ζ:</translation>
    </message>
    <message>
        <source>резонанс трости, Гц (0 — без массы):</source>
        <translation>reed resonance, Hz (0: massless):</translation>
    </message>
    <message>
        <source>затухание трости q:</source>
        <translation>reed damping q:</translation>
    </message>
    <message>
        <source>атака, с:</source>
        <translation>attack, s:</translation>
    </message>
    <message>
        <source>длительность, с:</source>
        <translation>duration, s:</translation>
    </message>
    <message>
        <source>не звучит: у канала нет резонанса ниже 7040 Гц. Порога нет.</source>
        <translation>does not speak: the bore has no resonance below 7040 Hz. No threshold.</translation>
    </message>
    <message>
        <source> — не периодический звук: удвоение периода</source>
        <translation> — not a periodic sound: a period doubling</translation>
    </message>
    <message>
        <source> — не периодический звук: две частоты</source>
        <translation> — not a periodic sound: two frequencies</translation>
    </message>
    <message>
        <source>Пределы: %1</source>
        <translation>Range: %1</translation>
    </message>
</context>
<context>
    <name>ovrin::Manual</name>
    <message>
        <source>Руководство</source>
        <translation>Manual</translation>
    </message>
</context>
<context>
    <name>ovrin::Messages</name>
    <message>
        <source>Не удалось открыть файл </source>
        <translation>Could not open file </translation>
    </message>
    <message>
        <source>Не удалось прочитать файл </source>
        <translation>Could not read file </translation>
    </message>
    <message>
        <source>Не удалось записать файл </source>
        <translation>Could not write file </translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>файл больше %1 МБ</source>
        <translation>the file is larger than %1 MB</translation>
    </message>
    <message>
        <source>это не файл инструмента (в нём нет ни одного из его разделов)</source>
        <translation>it is not an instrument file (it has none of its sections)</translation>
    </message>
    <message>
        <source>текст поля %1 слишком длинный, файл не вернул бы его целиком</source>
        <translation>the text of field %1 is too long; the file would not give it back whole</translation>
    </message>
    <message>
        <source>Аппликатура — десять знаков, по одному на отверстие: o, c или x</source>
        <translation>A fingering is ten characters, one per hole: o, c or x</translation>
    </message>
    <message>
        <source>Отверстие %1: %2 — не o (открыто), не c (закрыто) и не x (нет отверстия)</source>
        <translation>Hole %1: %2 is not o (open), c (closed) or x (no hole)</translation>
    </message>
    <message>
        <source>%1 — не нота с октавой (A4, F#4, Bb3) и не частота в Гц</source>
        <translation>%1 is not a note with its octave (A4, F#4, Bb3) nor a frequency in Hz</translation>
    </message>
    <message>
        <source>Строка — это аппликатура, цель (или -) и вес</source>
        <translation>A row is a fingering, a target (or -) and a weight</translation>
    </message>
    <message>
        <source>Вес %1 — не число от 0 и больше</source>
        <translation>Weight %1 is not a number of 0 or more</translation>
    </message>
    <message>
        <source>%1 — не высота от 300 до 600 Гц</source>
        <translation>%1 is not a pitch from 300 to 600 Hz</translation>
    </message>
    <message>
        <source>%1 — ни twelfth, ни octave</source>
        <translation>%1 is neither twelfth nor octave</translation>
    </message>
    <message>
        <source>%1 — не частота от 1 до 100000 Гц</source>
        <translation>%1 is not a frequency from 1 to 100000 Hz</translation>
    </message>
    <message>
        <source>Вес %1 — больше 1000000</source>
        <translation>Weight %1 is more than 1000000</translation>
    </message>
    <message>
        <source>ключ уже встречался; строка прочитана как ещё одна</source>
        <translation>the key has appeared before; the row was read as another one</translation>
    </message>
    <message>
        <source>%1 — не строй (Equal, Just, Meantone, WerckmeisterIII, KirnbergerIII, Vallotti, Custom)</source>
        <translation>%1 is not a temperament (Equal, Just, Meantone, WerckmeisterIII, KirnbergerIII, Vallotti, Custom)</translation>
    </message>
    <message>
        <source>%1 — не название ступени (C, C#, Db … B)</source>
        <translation>%1 is not a pitch name (C, C#, Db … B)</translation>
    </message>
    <message>
        <source>%1 — не двенадцать чисел центов</source>
        <translation>%1 is not twelve numbers of cents</translation>
    </message>
    <message>
        <source>длиннее 255 знаков</source>
        <translation>longer than 255 characters</translation>
    </message>
    <message>
        <source>Замер %1 — не частота от 1 до 100000 Гц</source>
        <translation>Measurement %1 is not a frequency from 1 to 100000 Hz</translation>
    </message>
    <message>
        <source>нет заголовка с frequency_hz и reactance (или real и imaginary)</source>
        <translation>no header with frequency_hz and reactance (or real and imaginary)</translation>
    </message>
    <message>
        <source>в заголовке должны быть frequency_hz и reactance (или real и imaginary)</source>
        <translation>the header must have frequency_hz and reactance (or real and imaginary)</translation>
    </message>
    <message>
        <source>значений в строке: %1, столбцов в заголовке: %2</source>
        <translation>values in the line: %1, columns in the header: %2</translation>
    </message>
    <message>
        <source>«%1» — не число</source>
        <translation>“%1” is not a number</translation>
    </message>
    <message>
        <source>частота должна быть больше 0 Гц</source>
        <translation>the frequency must be more than 0 Hz</translation>
    </message>
    <message>
        <source>для кривой нужны хотя бы две точки</source>
        <translation>a curve needs at least two points</translation>
    </message>
    <message>
        <source>Нечего подгонять: ни у одной строки нет цели.</source>
        <translation>Nothing to fit: no row has a target.</translation>
    </message>
    <message>
        <source>Выберите, что подгонять.</source>
        <translation>Choose what to fit.</translation>
    </message>
    <message>
        <source>Нечего подгонять: сегменты L[%1]..L[%2] короче, чем нужно отверстиям между ними.</source>
        <translation>Nothing to fit: segments L[%1]..L[%2] are shorter than the holes between them need.</translation>
    </message>
    <message>
        <source>Нечего подгонять: сегменты L[%1]..L[%2] длиннее, чем позволяет наибольшее расстояние между отверстиями.</source>
        <translation>Nothing to fit: segments L[%1]..L[%2] are longer than the greatest hole spacing allows.</translation>
    </message>
    <message>
        <source>Для отверстия %1 нет сверла в его границах.</source>
        <translation>Hole %1 has no drill within its bounds.</translation>
    </message>
    <message>
        <source>Нечего подгонять: у выбранного нет свободных параметров.</source>
        <translation>Nothing to fit: what is chosen has no free parameters.</translation>
    </message>
    <message>
        <source>длина трости</source>
        <translation>reed length</translation>
    </message>
    <message>
        <source>длина сегмента </source>
        <translation>segment length </translation>
    </message>
    <message>
        <source>диаметр канала </source>
        <translation>bore diameter </translation>
    </message>
    <message>
        <source>диаметр отверстия </source>
        <translation>hole diameter </translation>
    </message>
    <message>
        <source>высота отверстия </source>
        <translation>hole depth </translation>
    </message>
    <message>
        <source>отверстие </source>
        <translation>hole </translation>
    </message>
    <message>
        <source>закрыто</source>
        <translation>closed</translation>
    </message>
    <message>
        <source>убрано</source>
        <translation>removed</translation>
    </message>
    <message>
        <source>открыто</source>
        <translation>open</translation>
    </message>
    <message>
        <source>скорость звука</source>
        <translation>speed of sound</translation>
    </message>
    <message>
        <source>плотность воздуха</source>
        <translation>air density</translation>
    </message>
    <message>
        <source>наибольшее</source>
        <translation>greatest</translation>
    </message>
    <message>
        <source>наименьшее</source>
        <translation>least</translation>
    </message>
    <message>
        <source>от %1 до %2</source>
        <translation>from %1 to %2</translation>
    </message>
    <message>
        <source>не меньше %1</source>
        <translation>at least %1</translation>
    </message>
    <message>
        <source>%1 выходит за границы: %2, а должно быть %3.</source>
        <translation>%1 is outside its bounds: %2, but it must be %3.</translation>
    </message>
    <message>
        <source>© 2026 Разработчики Ovrin. Свободная программа: GNU GPL версии 3 или новее.
https://www.gnu.org/licenses/gpl-3.0.html

Ovrin - программа моделирования духовых
музыкальных инструментов c тростью

v %1

Физика: воздух — A. Ernoult, Inria 2023; потери в стенках — Zwikker &amp; Kosten 1949,
D. H. Keefe, JASA 75, 1984; отверстия — A. Lefebvre &amp; G. P. Scavone, JASA 131(4),
2012, и C. J. Nederveen и др., Acustica 84, 1998; излучение — F. Silva и др.,
JASA 125(5), 2009.</source>
        <translation>© 2026 the Ovrin developers. Free software: GNU GPL version 3 or later.
https://www.gnu.org/licenses/gpl-3.0.html

Ovrin - a program for modelling reed
wind instruments

v %1

Physics: air — A. Ernoult, Inria 2023; wall losses — Zwikker &amp; Kosten 1949,
D. H. Keefe, JASA 75, 1984; tone holes — A. Lefebvre &amp; G. P. Scavone, JASA 131(4),
2012, and C. J. Nederveen et al., Acustica 84, 1998; radiation — F. Silva et al.,
JASA 125(5), 2009.</translation>
    </message>
    <message>
        <source>%1 — не двенадцать чисел центов; взят равномерный строй</source>
        <translation>%1 is not twelve numbers of cents; equal temperament is used</translation>
    </message>
    <message>
        <source>Отверстие %1</source>
        <translation>Hole %1</translation>
    </message>
    <message>
        <source>первое</source>
        <translation>1st</translation>
    </message>
    <message>
        <source>второе</source>
        <translation>2nd</translation>
    </message>
    <message>
        <source>третье</source>
        <translation>3rd</translation>
    </message>
    <message>
        <source>четвёртое</source>
        <translation>4th</translation>
    </message>
    <message>
        <source>пятое</source>
        <translation>5th</translation>
    </message>
    <message>
        <source>шестое</source>
        <translation>6th</translation>
    </message>
    <message>
        <source>седьмое</source>
        <translation>7th</translation>
    </message>
    <message>
        <source>восьмое</source>
        <translation>8th</translation>
    </message>
    <message>
        <source>девятое</source>
        <translation>9th</translation>
    </message>
    <message>
        <source>десятое</source>
        <translation>10th</translation>
    </message>
    <message>
        <source>Отверстие %1 (%2 снизу, %3 мм от верха)</source>
        <translation>Hole %1 (%2 from the bottom, %3 mm from the top)</translation>
    </message>
</context>
<context>
    <name>ovrin::ReferenceCurve</name>
    <message>
        <source>Эталон:</source>
        <translation>Reference:</translation>
    </message>
    <message>
        <source>Последний пересчёт не завершён: запоминать нечего.</source>
        <translation>The last recomputation did not complete: there is nothing to keep.</translation>
    </message>
    <message>
        <source>Эталон %1 не загружен: строка %2: %3.</source>
        <translation>Reference %1 was not loaded: line %2: %3.</translation>
    </message>
</context>
<context>
    <name>ovrin::RegisterChart</name>
    <message>
        <source>Второй регистр каждой аппликатуры от дуодецимы (или октавы) её первого, в центах: полосы сейчас, рамки до последней подгонки</source>
        <translation>Each fingering’s second register against the twelfth (or the octave) of its first, in cents: bars now, frames before the last fit</translation>
    </message>
    <message>
        <source>регистр, ц</source>
        <translation>register, ¢</translation>
    </message>
</context>
<context>
    <name>ovrin::SensitivityModel</name>
    <message>
        <source>пересчитывается</source>
        <translation>recomputing</translation>
    </message>
    <message>
        <source>Центы, на которые сдвигается нота, если укоротить низ на 1 мм</source>
        <translation>Cents by which the note moves when the foot is shortened by 1 mm</translation>
    </message>
    <message>
        <source>Центы, на которые сдвигается нота, если рассверлить отверстие %1 на 0.1 мм</source>
        <translation>Cents by which the note moves when hole %1 is reamed 0.1 mm wider</translation>
    </message>
    <message>
        <source>Центы, на которые сдвигается нота, если сдвинуть отверстие %1 на 1 мм к низу (общая длина та же)</source>
        <translation>Cents by which the note moves when hole %1 is moved 1 mm down (same total length)</translation>
    </message>
    <message>
        <source>низ −1</source>
        <translation>foot −1</translation>
    </message>
</context>
<context>
    <name>ovrin::TForm1</name>
    <message>
        <source>Эффективная длина трости</source>
        <translation>Effective reed length</translation>
    </message>
    <message>
        <source>Диаметр канала</source>
        <translation>Bore diameter</translation>
    </message>
    <message>
        <source>Длина канала</source>
        <translation>Bore length</translation>
    </message>
    <message>
        <source>Диаметр отверстия</source>
        <translation>Hole diameter</translation>
    </message>
    <message>
        <source>Глубина отверстия</source>
        <translation>Hole depth</translation>
    </message>
    <message>
        <source>все диаметры канала</source>
        <translation>all bore diameters</translation>
    </message>
    <message>
        <source>все высоты отверстий</source>
        <translation>all hole depths</translation>
    </message>
    <message>
        <source>все диаметры отверстий</source>
        <translation>all hole diameters</translation>
    </message>
    <message>
        <source>Гц</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>C1 (32Гц)</source>
        <translation>C1 (32Hz)</translation>
    </message>
    <message>
        <source>C2 (65Гц)</source>
        <translation>C2 (65Hz)</translation>
    </message>
    <message>
        <source>C3 (131Гц)</source>
        <translation>C3 (131Hz)</translation>
    </message>
    <message>
        <source>C4 (262Гц)</source>
        <translation>C4 (262Hz)</translation>
    </message>
    <message>
        <source>C5 (523Гц)</source>
        <translation>C5 (523Hz)</translation>
    </message>
    <message>
        <source>C6 (1047Гц)</source>
        <translation>C6 (1047Hz)</translation>
    </message>
    <message>
        <source>C7 (2093Гц)</source>
        <translation>C7 (2093Hz)</translation>
    </message>
    <message>
        <source>C8 (4186Гц)</source>
        <translation>C8 (4186Hz)</translation>
    </message>
    <message>
        <source>Первые 3 частоты:</source>
        <translation>Resonances 1–3:</translation>
    </message>
    <message>
        <source>Отклонение от ближайшей ноты (A4 = 440 Гц) — в сотых долях полутона по частоте, не в центах. Таблица «Строй» даёт центы.</source>
        <translation>Deviation from the nearest note (A4 = 440 Hz) in hundredths of the semitone by frequency, not in cents. The Tuning table gives cents.</translation>
    </message>
    <message>
        <source>закрыто --&gt;</source>
        <translation>closed --&gt;</translation>
    </message>
    <message>
        <source>(эфф.)</source>
        <translation>(eff.)</translation>
    </message>
    <message>
        <source>&lt;-- d отв., мм</source>
        <translation>&lt;-- d hole mm</translation>
    </message>
    <message>
        <source>&lt;-- t отв.,  мм</source>
        <translation>&lt;-- t hole mm</translation>
    </message>
    <message>
        <source>&lt;-- Lкан., мм</source>
        <translation>&lt;-- L bore mm</translation>
    </message>
    <message>
        <source>&lt;-- Dкан., мм</source>
        <translation>&lt;-- D bore mm</translation>
    </message>
    <message>
        <source>Установить все</source>
        <translation>Set all</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Скорость звука:</source>
        <translation>Speed of sound:</translation>
    </message>
    <message>
        <source>м/с</source>
        <translation>m/s</translation>
    </message>
    <message>
        <source>Плотность возд.:</source>
        <translation>Air density:</translation>
    </message>
    <message>
        <source>кг/куб.м</source>
        <translation>kg/m³</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Открыть...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Сохранить как...</source>
        <translation>Save As...</translation>
    </message>
    <message>
        <source>Недавние файлы</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>Примеры</source>
        <translation>Examples</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Рисунок PNG...</source>
        <translation>Picture PNG...</translation>
    </message>
    <message>
        <source>Столбцы CSV...</source>
        <translation>Columns CSV...</translation>
    </message>
    <message>
        <source>Строй CSV...</source>
        <translation>Tuning CSV...</translation>
    </message>
    <message>
        <source>График с подписями...</source>
        <translation>Labelled Plot...</translation>
    </message>
    <message>
        <source>Звук (WAV)…</source>
        <translation>Sound (WAV)…</translation>
    </message>
    <message>
        <source>Чертёж…</source>
        <translation>Drawing…</translation>
    </message>
    <message>
        <source>Печать чертежа…</source>
        <translation>Print Drawing…</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Запомнить как эталон</source>
        <translation>Keep as Reference</translation>
    </message>
    <message>
        <source>Убрать эталон</source>
        <translation>Remove Reference</translation>
    </message>
    <message>
        <source>Загрузить эталон...</source>
        <translation>Load Reference...</translation>
    </message>
    <message>
        <source>Послушать</source>
        <translation>Listen</translation>
    </message>
    <message>
        <source>&amp;Модель</source>
        <translation>&amp;Model</translation>
    </message>
    <message>
        <source>Воздух…</source>
        <translation>Air…</translation>
    </message>
    <message>
        <source>Потери в стенках</source>
        <translation>Wall Losses</translation>
    </message>
    <message>
        <source>Отверстия</source>
        <translation>Tone Holes</translation>
    </message>
    <message>
        <source>Простая модель</source>
        <translation>Simple Model</translation>
    </message>
    <message>
        <source>Лефевр–Скавоне (2012)</source>
        <translation>Lefebvre–Scavone (2012)</translation>
    </message>
    <message>
        <source>Отверстия: %1</source>
        <translation>Tone holes: %1</translation>
    </message>
    <message>
        <source>Открытый конец</source>
        <translation>Open End</translation>
    </message>
    <message>
        <source>Масса</source>
        <translation>Mass</translation>
    </message>
    <message>
        <source>Без фланца</source>
        <translation>Unflanged</translation>
    </message>
    <message>
        <source>С фланцем</source>
        <translation>Flanged</translation>
    </message>
    <message>
        <source>Открытый конец: %1</source>
        <translation>Open end: %1</translation>
    </message>
    <message>
        <source>Для изготовления (рекомендуется)</source>
        <translation>For Making (Recommended)</translation>
    </message>
    <message>
        <source>Потери в стенках, отверстия Лефевра–Скавоне и конец без фланца: модель, которая предсказывает ноты измеренного инструмента с точностью до нескольких центов</source>
        <translation>Wall losses, Lefebvre–Scavone tone holes and an unflanged end: the model that predicts the notes of a measured instrument to within a few cents</translation>
    </message>
    <message>
        <source>Для изготовления</source>
        <translation>For making</translation>
    </message>
    <message>
        <source>Игрок…</source>
        <translation>Player…</translation>
    </message>
    <message>
        <source>Строй</source>
        <translation>Tuning</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Руководство</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>О программе...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Шалюмо в фа: цилиндр 14 мм, семь отверстий, среднетоновый строй</source>
        <translation>Chalumeau in F: 14 mm cylinder, seven holes, meantone</translation>
    </message>
    <message>
        <source>Народный кларнет в ре: цилиндр 12 мм, шесть отверстий</source>
        <translation>Folk clarinet in D: 12 mm cylinder, six holes</translation>
    </message>
    <message>
        <source>Шалмей в соль: конус 4–24 мм, двойная трость, Веркмейстер III</source>
        <translation>Shawm in G: 4–24 mm cone, double reed, Werckmeister III</translation>
    </message>
    <message>
        <source>Дудук в ля: цилиндр 12 мм, двойная трость, чистый строй</source>
        <translation>Duduk in A: 12 mm cylinder, double reed, just intonation</translation>
    </message>
    <message>
        <source>%1: «%2» читается как %3</source>
        <translation>%1: “%2” reads as %3</translation>
    </message>
    <message>
        <source>Окно «Строй»</source>
        <translation>“Tuning” window</translation>
    </message>
    <message>
        <source>Отдельным окном</source>
        <translation>As a window of its own</translation>
    </message>
    <message>
        <source>Справа в главном окне</source>
        <translation>On the right of the main window</translation>
    </message>
    <message>
        <source>Снизу в главном окне</source>
        <translation>Below the main window</translation>
    </message>
</context>
<context>
    <name>ovrin::TuningModel</name>
    <message>
        <source>Строка файла не прочитана и сохранится как есть, пока её не исправят или не удалят</source>
        <translation>The file&apos;s row was not read; it is saved as it is until it is corrected or deleted</translation>
    </message>
    <message>
        <source>Послушать строку</source>
        <translation>Listen to the row</translation>
    </message>
    <message>
        <source>не звучит</source>
        <translation>silent</translation>
    </message>
    <message>
        <source>%1 Гц, %2; от F1 %3 ц</source>
        <translation>%1 Hz, %2; from F1 %3 ¢</translation>
    </message>
    <message>
        <source>, от цели %1 ц</source>
        <translation>, from the target %1 ¢</translation>
    </message>
    <message>
        <source>Звучит: </source>
        <translation>Sounds: </translation>
    </message>
    <message>
        <source>Не звучит</source>
        <translation>Silent</translation>
    </message>
    <message>
        <source>
По линейной теории, у порога: </source>
        <translation>
By linear theory, at the threshold: </translation>
    </message>
    <message>
        <source>Наименьшее давление во рту (в долях давления, закрывающего трость), при котором нота звучит: чем меньше, тем легче она берётся</source>
        <translation>The least mouth pressure (as a fraction of the pressure that closes the reed) at which the note sounds: the smaller, the easier it speaks</translation>
    </message>
    <message>
        <source>Модель: %1 ц от замера</source>
        <translation>Model: %1 ¢ from the measurement</translation>
    </message>
    <message>
        <source>Частота, измеренная на готовом инструменте, Гц</source>
        <translation>Frequency measured on the built instrument, Hz</translation>
    </message>
    <message>
        <source>не вычислено</source>
        <translation>not computed</translation>
    </message>
    <message>
        <source>пересчитывается</source>
        <translation>recomputing</translation>
    </message>
    <message>
        <source>Аппликатура</source>
        <translation>Fingering</translation>
    </message>
    <message>
        <source>Цель</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>Вес</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>F1, Гц</source>
        <translation>F1, Hz</translation>
    </message>
    <message>
        <source>Нота</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Откл., ц</source>
        <translation>Dev., ¢</translation>
    </message>
    <message>
        <source>F2, Гц</source>
        <translation>F2, Hz</translation>
    </message>
    <message>
        <source>Регистр, ц</source>
        <translation>Register, ¢</translation>
    </message>
    <message>
        <source>Замер, Гц</source>
        <translation>Measured, Hz</translation>
    </message>
    <message>
        <source>Звучит, Гц</source>
        <translation>Sounds, Hz</translation>
    </message>
    <message>
        <source>Порог γ</source>
        <translation>Threshold γ</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>«%1» — не частота от 1 до 100000 Гц и не нота с центами (489, 489 Гц, G4 −12, Соль4 −12)</source>
        <translation>“%1” is neither a frequency from 1 to 100000 Hz nor a note with its cents (489, 489 Hz, G4 −12)</translation>
    </message>
    <message>
        <source>%1 (круг %2)</source>
        <translation>%1 (round %2)</translation>
    </message>
    <message>
        <source>Замер круга %1, до последних шагов доводки: калибровка его не берёт. Замерьте ноту заново (сейчас круг %2).</source>
        <translation>Measured in round %1, before the last finishing steps: calibration does not use it. Measure the note again (now round %2).</translation>
    </message>
    <message>
        <source>%1 (удвоение периода)</source>
        <translation>%1 (period doubling)</translation>
    </message>
    <message>
        <source>%1 (две частоты)</source>
        <translation>%1 (two frequencies)</translation>
    </message>
    <message>
        <source>
Звук не периодический: удвоение периода; частота — сильнейшей составляющей</source>
        <translation>
Not a periodic sound: a period doubling; the frequency is its strongest component&apos;s</translation>
    </message>
    <message>
        <source>
Звук не периодический: две частоты, не кратные одна другой; частота — сильнейшей составляющей</source>
        <translation>
Not a periodic sound: two frequencies, neither a multiple of the other; the frequency is its strongest component&apos;s</translation>
    </message>
    <message>
        <source>Резонанс, на котором играется строка: 1 — первый регистр, 2 — второй (дуодецима или октава), 3 — третий</source>
        <translation>The resonance the row is played on: 1 the first register, 2 the second (the twelfth or the octave), 3 the third</translation>
    </message>
    <message>
        <source>Рег.</source>
        <translation>Reg.</translation>
    </message>
</context>
<context>
    <name>ovrin::TuningWindow</name>
    <message>
        <source>Строй</source>
        <translation>Tuning</translation>
    </message>
    <message>
        <source> Гц</source>
        <translation> Hz</translation>
    </message>
    <message>
        <source>дуодецима</source>
        <translation>twelfth</translation>
    </message>
    <message>
        <source>октава</source>
        <translation>octave</translation>
    </message>
    <message>
        <source>равномерный</source>
        <translation>equal</translation>
    </message>
    <message>
        <source>чистый</source>
        <translation>just</translation>
    </message>
    <message>
        <source>среднетоновый (¼ комы)</source>
        <translation>meantone (¼ comma)</translation>
    </message>
    <message>
        <source>Веркмейстер III</source>
        <translation>Werckmeister III</translation>
    </message>
    <message>
        <source>Кирнбергер III</source>
        <translation>Kirnberger III</translation>
    </message>
    <message>
        <source>Валлотти</source>
        <translation>Vallotti</translation>
    </message>
    <message>
        <source>свой</source>
        <translation>custom</translation>
    </message>
    <message>
        <source>12 чисел центов от тоники</source>
        <translation>12 cents values from the tonic</translation>
    </message>
    <message>
        <source>Свой строй: центы двенадцати ступеней от тоники, через пробел</source>
        <translation>Custom temperament: the cents of the twelve degrees from the tonic, separated by spaces</translation>
    </message>
    <message>
        <source>Аппликатура: o открыто, c закрыто, x нет отверстия; цель: нота (A4, F#4, Bb3) или частота в Гц</source>
        <translation>Fingering: o open, c closed, x no hole; target: a note (A4, F#4, Bb3) or a frequency in Hz</translation>
    </message>
    <message>
        <source>Регистр:</source>
        <translation>Register:</translation>
    </message>
    <message>
        <source>Строй:</source>
        <translation>Temperament:</translation>
    </message>
    <message>
        <source>от</source>
        <translation>on</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Вверх</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Вниз</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>Играть гамму</source>
        <translation>Play the Scale</translation>
    </message>
    <message>
        <source>Строка %1: %2</source>
        <translation>Row %1: %2</translation>
    </message>
    <message>
        <source>Второй регистр</source>
        <translation>Second register</translation>
    </message>
</context>
<context>
    <name>ovrin::WorkshopPanel</name>
    <message>
        <source>Чувствительность</source>
        <translation>Sensitivity</translation>
    </message>
    <message>
        <source>Калибровать</source>
        <translation>Calibrate</translation>
    </message>
    <message>
        <source>и скорость звука</source>
        <translation>and the speed of sound</translation>
    </message>
    <message>
        <source>Доводка</source>
        <translation>Finishing</translation>
    </message>
    <message>
        <source>Применить шаги</source>
        <translation>Apply the Steps</translation>
    </message>
    <message>
        <source>На сколько центов сдвигается каждая нота, если рассверлить отверстие на 0.1 мм, сдвинуть его на 1 мм или укоротить низ</source>
        <translation>How many cents each note moves when a hole is reamed 0.1 mm wider, moved by 1 mm, or the foot is shortened</translation>
    </message>
    <message>
        <source>Подобрать длину трости (и скорость звука) так, чтобы модель звучала, как замеры готового инструмента</source>
        <translation>Fit the reed length (and the speed of sound) so that the model sounds like the measurements of the built instrument</translation>
    </message>
    <message>
        <source>Шаги, которые приводят ноты к целям: отверстия только рассверливаются, низ только укорачивается, отверстия не сдвигаются</source>
        <translation>Steps that bring the notes to their targets: holes are only reamed wider, the foot is only shortened, no hole moves</translation>
    </message>
    <message>
        <source>Мастерская:</source>
        <translation>Workshop:</translation>
    </message>
    <message>
        <source>Инструмент в нынешнем виде не считается: </source>
        <translation>The instrument as it stands does not compute: </translation>
    </message>
    <message>
        <source>Нечего калибровать: ни у одной строки нет замера (столбец «Замер, Гц»).</source>
        <translation>Nothing to calibrate: no row has a measurement (the “Measured, Hz” column).</translation>
    </message>
    <message>
        <source>Отменено; инструмент не изменён.</source>
        <translation>Cancelled; the instrument is unchanged.</translation>
    </message>
    <message>
        <source>Инструмент изменился; результат отброшен.</source>
        <translation>The instrument changed; the result was discarded.</translation>
    </message>
    <message>
        <source>Трость, мм</source>
        <translation>Reed, mm</translation>
    </message>
    <message>
        <source>Скорость звука, м/с</source>
        <translation>Speed of sound, m/s</translation>
    </message>
    <message>
        <source>%1 %2 ц</source>
        <translation>%1 %2 ¢</translation>
    </message>
    <message>
        <source>Калибровка. </source>
        <translation>Calibration. </translation>
    </message>
    <message>
        <source>.
Модель от замеров: </source>
        <translation>.
Model against the measurements: </translation>
    </message>
    <message>
        <source>Калибровка</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>Укоротить низ на %1 мм</source>
        <translation>Shorten the foot by %1 mm</translation>
    </message>
    <message>
        <source>Делать нечего.</source>
        <translation>Nothing to do.</translation>
    </message>
    <message>
        <source>Не достичь: %1 %2 ц — %3</source>
        <translation>Out of reach: %1 %2 ¢ — %3</translation>
    </message>
    <message>
        <source>звучит выше цели, а отверстие не уменьшить и низ не удлинить</source>
        <translation>it sounds above the target, and a hole cannot be made smaller nor the foot longer</translation>
    </message>
    <message>
        <source>звучит ниже цели, а рассверливать и укорачивать дальше в границах и свёрлах некуда</source>
        <translation>it sounds below the target, and the bounds and drills leave nothing more to ream or shorten</translation>
    </message>
    <message>
        <source>Считается…</source>
        <translation>Computing…</translation>
    </message>
    <message>
        <source>
Замеры не объясняются: СКО %1 ц%2. Они этого инструмента и каждый в своей октаве? Инструмент не изменён.</source>
        <translation>
The measurements are not explained: RMS %1 cents%2. Are they of this instrument, each in its octave? The instrument is unchanged.</translation>
    </message>
    <message>
        <source>, калибровка упёрлась в границу</source>
        <translation>, and the calibration ended on a bound</translation>
    </message>
    <message>
        <source>%1: рассверлить %2 → %3 мм</source>
        <translation>%1: ream %2 → %3 mm</translation>
    </message>
    <message>
        <source>%1 оставлено как есть (%2 мм): ни одно сверло не в его границах.</source>
        <translation>%1 is kept as it is (%2 mm): no drill lies within its bounds.</translation>
    </message>
    <message>
        <source>%1 до %2 ц</source>
        <translation>%1 to %2 ¢</translation>
    </message>
    <message>
        <source>%1: оставить %2 мм — %3 мм увели бы за цель %4, а меньшего шага нет</source>
        <translation>%1: leave at %2 mm — %3 mm would carry %4 past the target, and there is no smaller step</translation>
    </message>
    <message>
        <source>Низ</source>
        <translation>The bottom</translation>
    </message>
    <message>
        <source> (до цели: шаг до %1 мм увёл бы за цель %2)</source>
        <translation> (stops at the target: a step to %1 mm would carry %2 past it)</translation>
    </message>
    <message>
        <source>Шаги, которые не сдвигают ни одну ноту на %1 ц, не предлагаются.</source>
        <translation>Steps that move no note by %1 ¢ are not offered.</translation>
    </message>
    <message>
        <source>Нечего калибровать: замеры — прошлого круга, до последних шагов доводки. Замерьте ноты готового инструмента (круг %1).</source>
        <translation>Nothing to calibrate: the measurements are of an earlier round, before the last finishing steps. Measure the notes of the finished instrument (round %1).</translation>
    </message>
</context>
</TS>
