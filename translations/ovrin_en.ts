<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>ovrin::AirDialog</name>
    <message>
        <source>Воздух</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Температура, °C:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Влажность, %:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Температура должна быть от -20 до 60 °C.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Влажность должна быть от 0 до 100 %.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CO2 должен быть от 0 до 100000 ppm.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>c = %1 м/с, ρ = %2 кг/куб.м</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovrin::DecimalPoint</name>
    <message>
        <source>десятичный разделитель — точка: читается как %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovrin::Dialogs</name>
    <message>
        <source>Файлы *.txt (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Кривые *.csv (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Чертёж PDF, одна страница (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Чертёж PDF, листы A4 (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Чертёж SVG (*.svg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-листы.pdf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Печать чертежа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить изменения?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovrin::Drawing</name>
    <message>
        <source>№</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>от верха, мм</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>от низа, мм</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>диаметр, мм</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>высота трубки, мм</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>в модели</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Трость, эффективная длина %1 мм (в длину ствола не входит)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Чертёж 1:1, размеры в мм · %1 · печатать в масштабе 100 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Общая длина ствола: %1 мм</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Воздух: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Модель: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>… и ещё %1 строк: все строки даёт экспорт строя в CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Точность: на сколько центов сдвигает ноты отверстие, рассверленное на 0.1 мм или сдвинутое на 1 мм к низу</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>потери в стенках</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>без потерь</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; отверстия: простая модель</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; отверстия: Лефевр–Скавоне (2012)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; открытый конец: масса</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; открытый конец: без фланца</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; открытый конец: с фланцем</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ц на +0.1 мм</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ц на 1 мм ниже</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>двигает сильнее всего</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Аппликатура</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Цель</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F1, Гц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Нота F1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Откл., цент</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>не вычислено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>равномерный</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>чистый</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>среднетоновый (¼ комы)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Веркмейстер III</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Кирнбергер III</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Валлотти</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>свой</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Строй: A4 = %1 Гц, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> от </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> ц)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; регистр: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>октава</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>дуодецима</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>без имени</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>c = %1 м/с, ρ = %2 кг/м³</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 °C, влажность %2 %, CO2 %3 ppm: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Чертёж не построить: длина или диаметр больше 100 м</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Чертёж не построить: %1 = %2 мм, а %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>длина сегмента должна быть больше нуля</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>диаметр канала должен быть больше нуля</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>диаметр отверстия должен быть больше нуля</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>высота отверстия не может быть меньше нуля</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>длина трости не может быть меньше нуля</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Чертёж не разрезать на листы: их было бы %1, а больше %2 не печатается; сохраните его одной страницей PDF или SVG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Печать не началась: принтер недоступен</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · лист %2 из %3: ряд %4, столбец %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Печатать в масштабе 100 %; листы совместить по крестам в полосах перекрытия</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>100 мм</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovrin::Exports</name>
    <message>
        <source>Последний пересчёт не завершён: экспортировать нечего.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>инструмент</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>чертёж-листы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>без имени</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Рисунки *.png (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>график</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Таблицы *.csv (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>столбцы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>строй</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Звук *.wav (*.wav)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>звук</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Рисунки PNG или SVG (*.png *.svg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>график-с-подписями</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>чертёж</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Чертёж на листах…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 лист %2 из %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Печать чертежа…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovrin::FieldTips</name>
    <message>
        <source>Отверстие %1: %2 мм от верха, %3 мм от низа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открытый конец: %1 мм от верха (общая длина)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Стык %1: %2 мм от верха, %3 мм от низа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>читается как %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovrin::FitPanel</name>
    <message>
        <source>положения</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>диаметры</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>длина</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>трость</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подгонять:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подогнать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Продолжить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>100000 вычислений, худшее отклонение 99999.9 ц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>сегмент не короче, мм:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>отверстие от, мм:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>трость до, мм:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L[10] до ×:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>отверстие до, мм (0 — канал):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>между отверстиями от, мм:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>до:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>вычислений до:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>любые</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Свёрла мастера: шаг (0.5 — каждые полмиллиметра) или список диаметров через пробел (3 3.5 4 4.2 5). Каждый подобранный диаметр будет одним из них</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>свёрла, мм:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>закреплены:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отверстие уже просверлено: его место и диаметр не меняются</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подгонка…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 вычислений, худшее отклонение %2 ц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подгонка невозможна: инструмент в нынешнем виде не считается.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

Ввести в границы и подогнать?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ввести в границы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подгонка не начата: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подгонка отменена; инструмент не изменён.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Инструмент изменился во время подгонки; её результат отброшен.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>До: худшее %1 ц, СКО %2 ц. После: худшее %3 ц, СКО %4 ц (%5 вычислений).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Все цели достигнуты.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Достигнут предел в %1 вычислений: «Продолжить» продолжит с этого места.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Дальше не улучшается.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Без свёрл было бы: худшее %1 ц, СКО %2 ц.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2) %3 ц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Цель не достигнута: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Ноту со всеми закрытыми отверстиями двигают только «длина» и «трость».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Упирается в границы: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Закреплённое отверстие %1 держит %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Начало введено в границы. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Это хуже начала: инструмент не изменён.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovrin::InstrumentDocument</name>
    <message>
        <source>Аппликатура </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Воздух</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Строй</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>границы подгонки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Игрок</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подгонка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Идёт подгонка: инструмент нельзя менять, пока она не закончится или не будет отменена.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не всё в разделе [Tuning] прочитано; сохранится как есть:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>В таблице строя есть строки, которые не считаются:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>В разделе [Fit] неверные значения; взято по умолчанию, в файле сохранится как есть:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>В разделе [Model] неизвестные значения; взято по умолчанию, в файле сохранится как есть:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>В разделе [Air] не прочитаны условия; сохранятся как есть:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>В разделе [Holes] не прочитан список отверстий; отверстия оставлены как были, в файле сохранится как есть:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Пример </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл %1 не найден; он убран из списка недавних файлов.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovrin::Listening</name>
    <message>
        <source>Звук</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>не считается: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>звучит %1 Гц (%2), %3 ц от F1 = %4 Гц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>не звучит: давления мало</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>. Порог γ = %1 (при %2 Гц).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Нет звукового устройства: звук можно сохранить — «Файл → Экспорт → Звук (WAV)…».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Игрок</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Играть с тростью: столбцы «Звучит» и «Порог γ» в строе</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>давление γ (порог около 1/3, 1 — трость закрыта):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>амбушюр ζ:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>резонанс трости, Гц (0 — без массы):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>затухание трости q:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>атака, с:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>длительность, с:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovrin::Manual</name>
    <message>
        <source>Руководство</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovrin::Messages</name>
    <message>
        <source>Не удалось открыть файл </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось прочитать файл </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось записать файл </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>файл больше %1 МБ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>это не файл инструмента (в нём нет ни одного из его разделов)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>текст поля %1 слишком длинный, файл не вернул бы его целиком</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Аппликатура — десять знаков, по одному на отверстие: o, c или x</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отверстие %1: %2 — не o (открыто), не c (закрыто) и не x (нет отверстия)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — не нота с октавой (A4, F#4, Bb3) и не частота в Гц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Строка — это аппликатура, цель (или -) и вес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вес %1 — не число от 0 и больше</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — не высота от 300 до 600 Гц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — ни twelfth, ни octave</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — не частота от 1 до 100000 Гц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вес %1 — больше 1000000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ключ уже встречался; строка прочитана как ещё одна</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — не строй (Equal, Just, Meantone, WerckmeisterIII, KirnbergerIII, Vallotti, Custom)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — не название ступени (C, C#, Db … B)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — не двенадцать чисел центов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>длиннее 255 знаков</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Замер %1 — не частота от 1 до 100000 Гц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нет заголовка с frequency_hz и reactance (или real и imaginary)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>в заголовке должны быть frequency_hz и reactance (или real и imaginary)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>значений в строке: %1, столбцов в заголовке: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>«%1» — не число</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>частота должна быть больше 0 Гц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>для кривой нужны хотя бы две точки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Нечего подгонять: ни у одной строки нет цели.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выберите, что подгонять.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Нечего подгонять: сегменты L[%1]..L[%2] короче, чем нужно отверстиям между ними.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Нечего подгонять: сегменты L[%1]..L[%2] длиннее, чем позволяет наибольшее расстояние между отверстиями.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Для отверстия %1 нет сверла в его границах.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Нечего подгонять: у выбранного нет свободных параметров.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>длина трости</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>длина сегмента </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>диаметр канала </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>диаметр отверстия </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>высота отверстия </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>отверстие </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>закрыто</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>убрано</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>открыто</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>скорость звука</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>плотность воздуха</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>наибольшее</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>наименьшее</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>от %1 до %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>не меньше %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 выходит за границы: %2, а должно быть %3.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovrin::ReferenceCurve</name>
    <message>
        <source>Эталон:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Последний пересчёт не завершён: запоминать нечего.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Эталон %1 не загружен: строка %2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovrin::SensitivityModel</name>
    <message>
        <source>пересчитывается</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Центы, на которые сдвигается нота, если укоротить низ на 1 мм</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Центы, на которые сдвигается нота, если рассверлить отверстие %1 на 0.1 мм</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Центы, на которые сдвигается нота, если сдвинуть отверстие %1 на 1 мм к низу (общая длина та же)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>низ −1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovrin::TForm1</name>
    <message>
        <source>Эффективная длина трости</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Диаметр канала</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Длина канала</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Диаметр отверстия</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Глубина отверстия</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>все диаметры канала</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>все высоты отверстий</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>все диаметры отверстий</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Гц</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C1 (32Гц)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C2 (65Гц)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C3 (131Гц)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C4 (262Гц)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C5 (523Гц)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C6 (1047Гц)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C7 (2093Гц)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C8 (4186Гц)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Первые 3 частоты:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отклонение от ближайшей ноты (A4 = 440 Гц) — в сотых долях полутона по частоте, не в центах. Таблица «Строй» даёт центы.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>закрыто --&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(эфф.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;-- d отв., мм</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;-- t отв.,  мм</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;-- Lкан., мм</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;-- Dкан., мм</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Установить все</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Скорость звука:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>м/с</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Плотность возд.:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>кг/куб.м</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить как...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Недавние файлы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Примеры</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Рисунок PNG...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Столбцы CSV...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Строй CSV...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>График с подписями...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Звук (WAV)…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Чертёж…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Печать чертежа…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выход</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запомнить как эталон</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Убрать эталон</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Загрузить эталон...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Послушать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Язык / Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Русский</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>English</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Модель</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Воздух…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Потери в стенках</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отверстия</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Простая модель</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Лефевр–Скавоне (2012)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отверстия: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открытый конец</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Масса</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Без фланца</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>С фланцем</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открытый конец: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Для изготовления (рекомендуется)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Потери в стенках, отверстия Лефевра–Скавоне и конец без фланца: модель, которая предсказывает ноты измеренного инструмента с точностью до нескольких центов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Для изготовления</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Игрок…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Строй</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Руководство</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>О программе...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Шалюмо in F: цилиндр 14 мм, семь отверстий, среднетоновый строй</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Народный кларнет in D: цилиндр 12 мм, шесть отверстий</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Шалмей in G: конус 4–24 мм, двойная трость, Веркмейстер III</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Дудук in A: цилиндр 12 мм, двойная трость, чистый строй</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovrin::TuningModel</name>
    <message>
        <source>Строка файла не прочитана и сохранится как есть, пока её не исправят или не удалят</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Послушать строку</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>не звучит</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Гц, %2; от F1 %3 ц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, от цели %1 ц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Звучит: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не звучит</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
По линейной теории, у порога: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Наименьшее давление во рту (в долях давления, закрывающего трость), при котором нота звучит: чем меньше, тем легче она берётся</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Модель: %1 ц от замера</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Частота, измеренная на готовом инструменте, Гц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>не вычислено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>пересчитывается</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Аппликатура</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Цель</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F1, Гц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Нота</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Откл., ц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F2, Гц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Регистр, ц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Замер, Гц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Звучит, Гц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Порог γ</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovrin::TuningWindow</name>
    <message>
        <source>Строй</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Гц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>дуодецима</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>октава</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>равномерный</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>чистый</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>среднетоновый (¼ комы)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Веркмейстер III</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Кирнбергер III</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Валлотти</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>свой</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12 чисел центов от тоники</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Свой строй: центы двенадцати ступеней от тоники, через пробел</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Аппликатура: o открыто, c закрыто, x нет отверстия; цель: нота (A4, F#4, Bb3) или частота в Гц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Регистр:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Строй:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>от</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вверх</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вниз</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Играть гамму</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ovrin::WorkshopPanel</name>
    <message>
        <source>Чувствительность</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Калибровать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>и скорость звука</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Доводка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Применить шаги</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>На сколько центов сдвигается каждая нота, если рассверлить отверстие на 0.1 мм, сдвинуть его на 1 мм или укоротить низ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подобрать длину трости (и скорость звука) так, чтобы модель звучала, как замеры готового инструмента</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Шаги, которые приводят ноты к целям: отверстия только рассверливаются, низ только укорачивается, отверстия не сдвигаются</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Мастерская:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Инструмент в нынешнем виде не считается: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Нечего калибровать: ни у одной строки нет замера (столбец «Замер, Гц»).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отменено; инструмент не изменён.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Инструмент изменился; результат отброшен.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Трость, мм</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Скорость звука, м/с</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 ц</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Калибровка. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>.
Модель от замеров: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Калибровка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Укоротить низ на %1 мм</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отверстие %1: рассверлить %2 → %3 мм</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Делать нечего.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не достичь: %1 %2 ц — %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>звучит выше цели, а отверстие не уменьшить и низ не удлинить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>звучит ниже цели, а рассверливать и укорачивать дальше в границах и свёрлах некуда</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Считается…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
