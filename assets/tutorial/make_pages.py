#!/usr/bin/env python3
"""Writes assets/tutorial/pages.json and the tutorial rows of assets/Table/Text.txt.

Each stage that first brings a kind (the list of `m3_stages --kinds`) gets a page that opens the cells holding it
and says what it does; stage 1 and the first line piece teach a swap, and three stages unlock a booster. Run it
from the project folder after the stages change:

    build/tools/stage/m3_stages --kinds | assets/tutorial/make_pages.py
"""
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
STAGES = ROOT / "assets" / "Data" / "Stage"
PAGES = ROOT / "assets" / "tutorial" / "pages.json"
TABLE = ROOT / "assets" / "Table" / "Text.txt"

# Language columns after the id: the ones the table fills with their own text; the rest carry the English one.
LANGS = ["ko", "en", "ja", "zh_tw", "zh_cn", "hi", "ar", "ru", "de", "pl", "fr", "it", "es", "pt", "tr", "th", "vi",
         "id", "ms", "uk", "ro", "nl"]
FILLED = ["ko", "en", "ja", "zh_tw", "zh_cn", "ru", "de", "pl", "fr", "it", "es", "pt", "ro"]

# Booster slots unlocked by the tutorial of these stages: hammer, bomb, lightning.
UNLOCK = [9, 20, 30]
FIRST_TEXT = 1101
JELLYMON_HINT = 1100  # the display's hint while a jelly monster waits to be dropped

# What each taught kind says, by kind key; languages in FILLED order.
T = {}


def text(key, *words):
    assert len(words) == len(FILLED), key
    T[key] = dict(zip(FILLED, words))


text("swap",
     "같은 색 조각 세 개가 한 줄이 되도록 두 조각을 바꿔 보세요!",
     "Swap two pieces to line up three of the same colour!",
     "2つのピースを入れ替えて、同じ色を3つ並べよう！",
     "交換兩個方塊，讓三個同色方塊連成一線！",
     "交换两个方块，让三个同色方块连成一线！",
     "Поменяйте две фишки местами, чтобы собрать три одного цвета в ряд!",
     "Tausche zwei Teile, um drei gleiche Farben in eine Reihe zu bringen!",
     "Zamień dwa elementy, aby ułożyć trzy w tym samym kolorze w rzędzie!",
     "Échange deux pièces pour aligner trois pièces de la même couleur !",
     "Scambia due pezzi per allinearne tre dello stesso colore!",
     "¡Intercambia dos piezas para alinear tres del mismo color!",
     "Troque duas peças para alinhar três da mesma cor!",
     "Schimbă două piese ca să aliniezi trei de aceeași culoare!")
text("line",
     "네 개를 한 줄로 맞추면 줄무늬 조각이 생겨요. 한 줄을 통째로 없애요!",
     "Match four in a row to make a striped piece. It clears a whole line!",
     "4つ並べるとストライプピースができるよ。1列まるごと消せる！",
     "四個連成一線會變出條紋方塊，能清除整條線！",
     "四个连成一线会变出条纹方块，能清除整条线！",
     "Соберите четыре в ряд — получится полосатая фишка. Она очищает всю линию!",
     "Vier in einer Reihe ergeben ein Streifenteil. Es räumt eine ganze Linie ab!",
     "Ułóż cztery w rzędzie, a powstanie element w paski. Czyści całą linię!",
     "Aligne-en quatre pour créer une pièce rayée. Elle vide toute une ligne !",
     "Allineane quattro per creare un pezzo a strisce: libera un'intera linea!",
     "¡Junta cuatro en línea para crear una pieza rayada que limpia toda la línea!",
     "Junte quatro em linha para criar uma peça listrada. Ela limpa a linha toda!",
     "Potrivește patru în linie pentru o piesă cu dungi. Curăță o linie întreagă!")
text("bomb",
     "L 모양으로 맞추면 폭탄이 생겨요. 주변 조각을 한꺼번에 터뜨려요!",
     "Match in an L shape to make a bomb. It blasts the pieces around it!",
     "L字に並べると爆弾ができるよ。まわりのピースをまとめて吹き飛ばす！",
     "排成 L 形會變出炸彈，能炸掉周圍的方塊！",
     "排成 L 形会变出炸弹，能炸掉周围的方块！",
     "Соберите фишки буквой Г — получится бомба. Она взрывает всё вокруг!",
     "Ein L aus Teilen ergibt eine Bombe. Sie sprengt alles um sich herum!",
     "Ułóż kształt litery L, a powstanie bomba. Wysadza elementy wokół siebie!",
     "Forme un L pour créer une bombe. Elle fait exploser les pièces autour !",
     "Forma una L per creare una bomba: fa esplodere i pezzi intorno!",
     "¡Forma una L para crear una bomba que hace estallar las piezas de alrededor!",
     "Forme um L para criar uma bomba. Ela explode as peças ao redor!",
     "Formează un L ca să faci o bombă. Aruncă în aer piesele din jur!")
text("butterfly",
     "네 개를 네모로 맞추면 나비가 생겨요. 멀리 날아가 조각을 없애요!",
     "Match a square of four to make a butterfly. It flies off to clear a piece!",
     "4つを四角に並べるとチョウができるよ。飛んでいってピースを消す！",
     "四個排成方形會變出蝴蝶，牠會飛去清除方塊！",
     "四个排成方形会变出蝴蝶，它会飞去清除方块！",
     "Соберите квадрат из четырёх — появится бабочка. Она улетит и уберёт фишку!",
     "Ein Quadrat aus vier ergibt einen Schmetterling. Er fliegt los und räumt ab!",
     "Ułóż kwadrat z czterech, a powstanie motyl. Odleci i usunie element!",
     "Forme un carré de quatre pour créer un papillon. Il s'envole vider une pièce !",
     "Forma un quadrato di quattro per un farfalla: vola via e libera un pezzo!",
     "¡Forma un cuadrado de cuatro para crear una mariposa que vuela a limpiar!",
     "Forme um quadrado de quatro para criar uma borboleta. Ela voa e limpa uma peça!",
     "Formează un pătrat din patru pentru un fluture. Zboară și curăță o piesă!")
text("cross",
     "T자나 십자 모양으로 맞추면 십자 조각이 생겨요. 두 대각선을 모두 없애요!",
     "A T or plus shape makes a cross piece. It clears both diagonals through it!",
     "T字か十字に並べるとクロスピースができるよ。ななめ2方向を一度に消す！",
     "排成 T 形或十字形會變出十字方塊，能清除兩條斜線！",
     "排成 T 形或十字形会变出十字方块，能清除两条斜线！",
     "Фигура Т или крест даёт крестовую фишку. Она очищает обе диагонали!",
     "Ein T oder Plus ergibt ein Kreuzteil. Es räumt beide Diagonalen ab!",
     "Kształt T lub plus tworzy element krzyżowy. Czyści obie przekątne!",
     "Un T ou une croix crée une pièce croix. Elle vide ses deux diagonales !",
     "Una T o una croce crea un pezzo croce: libera entrambe le diagonali!",
     "¡Una T o una cruz crea una pieza cruz que limpia sus dos diagonales!",
     "Um T ou uma cruz cria uma peça cruz. Ela limpa as duas diagonais!",
     "O formă de T sau plus face o piesă cruce. Curăță ambele diagonale!")
text("rainbow",
     "다섯 개를 한 줄로 맞추면 무지개 조각이 생겨요. 바꾼 색을 모두 없애요!",
     "Match five in a row for a rainbow piece. Swap it to clear a whole colour!",
     "5つ並べるとレインボーピースができるよ。入れ替えた色をぜんぶ消す！",
     "五個連成一線會變出彩虹方塊，交換後能清除同色方塊！",
     "五个连成一线会变出彩虹方块，交换后能清除同色方块！",
     "Пять в ряд дают радужную фишку. Поменяйте её — исчезнет целый цвет!",
     "Fünf in einer Reihe ergeben ein Regenbogenteil. Getauscht räumt es eine Farbe ab!",
     "Pięć w rzędzie daje tęczowy element. Zamień go, by usunąć cały kolor!",
     "Aligne-en cinq pour une pièce arc-en-ciel. Échange-la pour vider une couleur !",
     "Allineane cinque per un pezzo arcobaleno: scambialo per togliere un colore!",
     "¡Junta cinco en línea para una pieza arcoíris que borra todo un color!",
     "Junte cinco em linha para uma peça arco-íris. Troque-a para limpar uma cor!",
     "Potrivește cinci în linie pentru o piesă curcubeu. Schimb-o ca să ștergi o culoare!")
text("combo",
     "특수 조각 두 개를 서로 바꾸면 더 강력한 효과가 터져요!",
     "Swap two special pieces together for an even stronger blast!",
     "スペシャルピース同士を入れ替えると、もっと強い効果が出るよ！",
     "把兩個特殊方塊互相交換，威力會更強大！",
     "把两个特殊方块互相交换，威力会更强大！",
     "Поменяйте местами две особые фишки — эффект будет ещё сильнее!",
     "Tausche zwei Spezialteile miteinander für einen noch stärkeren Effekt!",
     "Zamień ze sobą dwa specjalne elementy, by uzyskać jeszcze silniejszy efekt!",
     "Échange deux pièces spéciales entre elles pour un effet encore plus fort !",
     "Scambia tra loro due pezzi speciali per un effetto ancora più forte!",
     "¡Intercambia dos piezas especiales entre sí para un efecto aún más fuerte!",
     "Troque duas peças especiais entre si para um efeito ainda mais forte!",
     "Schimbă între ele două piese speciale pentru un efect și mai puternic!")
text("rainbow_rainbow",
     "무지개 조각 두 개를 바꾸면 보드 전체가 깨끗해져요!",
     "Swap two rainbow pieces together to clear the whole board!",
     "レインボーピース同士を入れ替えると、盤面がまるごと消えるよ！",
     "交換兩個彩虹方塊，能清空整個盤面！",
     "交换两个彩虹方块，能清空整个棋盘！",
     "Поменяйте две радужные фишки — и всё поле очистится!",
     "Tausche zwei Regenbogenteile und das ganze Feld wird frei!",
     "Zamień dwa tęczowe elementy, a wyczyścisz całą planszę!",
     "Échange deux arcs-en-ciel pour vider tout le plateau !",
     "Scambia due arcobaleni per liberare l'intero tabellone!",
     "¡Intercambia dos arcoíris para limpiar todo el tablero!",
     "Troque dois arco-íris para limpar o tabuleiro inteiro!",
     "Schimbă două curcubee ca să cureți toată tabla!")
text("ice_cage",
     "얼음 우리에 갇힌 조각은 움직일 수 없어요. 그 조각을 맞춰서 얼음을 깨세요!",
     "A piece in an ice cage can't move. Match it to break the ice!",
     "氷のおりの中のピースは動かせないよ。そのピースをそろえて氷を割ろう！",
     "冰籠裡的方塊不能移動，消除它就能打破冰塊！",
     "冰笼里的方块不能移动，消除它就能打破冰块！",
     "Фишку в ледяной клетке нельзя двигать. Соберите её в ряд, чтобы разбить лёд!",
     "Ein Teil im Eiskäfig bewegt sich nicht. Kombiniere es, um das Eis zu brechen!",
     "Element w lodowej klatce się nie rusza. Dopasuj go, by rozbić lód!",
     "Une pièce dans une cage de glace ne bouge pas. Aligne-la pour briser la glace !",
     "Un pezzo in una gabbia di ghiaccio non si muove: abbinalo per rompere il ghiaccio!",
     "Una pieza en una jaula de hielo no se mueve. ¡Combínala para romper el hielo!",
     "Uma peça na gaiola de gelo não se move. Combine-a para quebrar o gelo!",
     "O piesă în cușca de gheață nu se mișcă. Potriveste-o ca să spargi gheața!")
text("lolly_cage",
     "사탕 우리는 조각을 꽉 붙잡아요. 안의 조각을 맞춰서 풀어 주세요!",
     "Lollipop cages hold their pieces tight. Match the piece inside to free it!",
     "キャンディのおりはピースをしっかりつかまえているよ。中のピースをそろえて助けよう！",
     "棒棒糖籠會牢牢抓住方塊，消除裡面的方塊來解救它！",
     "棒棒糖笼会牢牢抓住方块，消除里面的方块来解救它！",
     "Леденцовые клетки крепко держат фишки. Соберите фишку внутри, чтобы освободить её!",
     "Lutscherkäfige halten ihre Teile fest. Kombiniere das Teil darin, um es zu befreien!",
     "Lizakowe klatki mocno trzymają elementy. Dopasuj element w środku, by go uwolnić!",
     "Les cages sucettes retiennent leurs pièces. Aligne la pièce dedans pour la libérer !",
     "Le gabbie di lecca-lecca tengono stretti i pezzi: abbina quello dentro per liberarlo!",
     "Las jaulas de piruleta sujetan sus piezas. ¡Combina la pieza de dentro para liberarla!",
     "As gaiolas de pirulito prendem as peças. Combine a peça de dentro para soltá-la!",
     "Cuștile de acadea țin piesele strâns. Potrivește piesa dinăuntru ca s-o eliberezi!")
text("bread",
     "빵 블록은 옆에서 조각을 맞추면 부서져요!",
     "Bread blocks break when you make a match right next to them!",
     "パンブロックはとなりでピースをそろえるとこわれるよ！",
     "在麵包磚旁邊消除方塊，就能把它打碎！",
     "在面包砖旁边消除方块，就能把它打碎！",
     "Хлебные блоки ломаются, если собрать ряд прямо рядом с ними!",
     "Brotblöcke zerbrechen, wenn du direkt daneben kombinierst!",
     "Bloki chleba pękają, gdy dopasujesz elementy tuż obok nich!",
     "Les blocs de pain se cassent quand tu fais une combinaison juste à côté !",
     "I blocchi di pane si rompono quando fai una combinazione accanto a loro!",
     "¡Los bloques de pan se rompen al hacer una combinación justo al lado!",
     "Os blocos de pão quebram quando você combina bem ao lado deles!",
     "Blocurile de pâine se sparg când faci o potrivire chiar lângă ele!")
text("wafer",
     "조각을 맞추면 아래의 와플 바닥이 지워져요. 모두 지워 보세요!",
     "Matches on top of the wafer floor clear it away. Clear all of it!",
     "ワッフルの床の上でそろえると床が消えるよ。ぜんぶ消そう！",
     "在鬆餅地板上消除方塊就能清掉它，把它全部清光吧！",
     "在松饼地板上消除方块就能清掉它，把它全部清光吧！",
     "Ряды поверх вафельного пола убирают его. Очистите весь пол!",
     "Kombinationen auf dem Waffelboden räumen ihn ab. Räume alles frei!",
     "Dopasowania na waflowej podłodze ją usuwają. Wyczyść ją całą!",
     "Les combinaisons sur le sol gaufré l'effacent. Efface-le entièrement !",
     "Le combinazioni sul pavimento di cialda lo tolgono: toglilo tutto!",
     "Las combinaciones sobre el suelo de barquillo lo limpian. ¡Límpialo todo!",
     "Combinações sobre o chão de waffle o limpam. Limpe tudo!",
     "Potrivirile peste podeaua de napolitană o curăță. Curăț-o toată!")
text("fixed",
     "이 블록은 절대 움직이지 않아요. 조각은 블록을 피해서 떨어져요.",
     "These blocks never move. Pieces fall around them.",
     "このブロックはぜったいに動かないよ。ピースはよけて落ちてくる。",
     "這些磚塊永遠不會移動，方塊會繞過它們落下。",
     "这些砖块永远不会移动，方块会绕过它们落下。",
     "Эти блоки никогда не двигаются. Фишки падают в обход них.",
     "Diese Blöcke bewegen sich nie. Die Teile fallen um sie herum.",
     "Te bloki nigdy się nie ruszają. Elementy spadają obok nich.",
     "Ces blocs ne bougent jamais. Les pièces tombent autour d'eux.",
     "Questi blocchi non si muovono mai: i pezzi cadono intorno a loro.",
     "Estos bloques nunca se mueven. Las piezas caen a su alrededor.",
     "Estes blocos nunca se movem. As peças caem ao redor deles.",
     "Aceste blocuri nu se mișcă niciodată. Piesele cad pe lângă ele.")
text("cracker",
     "크래커는 바로 옆에서 같은 색 조각이 터지면 부서져요!",
     "Crackers break when a piece of their colour bursts right next to them!",
     "クラッカーは、となりで同じ色のピースが消えるとこわれるよ！",
     "旁邊有同色方塊消除時，餅乾就會碎掉！",
     "旁边有同色方块消除时，饼干就会碎掉！",
     "Крекер ломается, когда рядом лопается фишка его цвета!",
     "Cracker zerbrechen, wenn daneben ein Teil ihrer Farbe platzt!",
     "Krakersy pękają, gdy obok pęknie element w ich kolorze!",
     "Les crackers se brisent quand une pièce de leur couleur éclate à côté !",
     "I cracker si rompono quando accanto scoppia un pezzo del loro colore!",
     "¡Las galletas se rompen cuando a su lado estalla una pieza de su color!",
     "Os biscoitos quebram quando uma peça da cor deles estoura ao lado!",
     "Biscuiții se sparg când lângă ei explodează o piesă de culoarea lor!")
text("donut",
     "도넛 옆에서 맞추면 도넛을 모을 수 있어요!",
     "Make matches next to the donuts to collect them!",
     "ドーナツはとなりでそろえると集められるよ！",
     "在甜甜圈旁邊消除就能收集它！",
     "在甜甜圈旁边消除就能收集它！",
     "Собирайте ряды рядом с пончиками, чтобы забрать их!",
     "Kombiniere neben den Donuts, um sie einzusammeln!",
     "Dopasowuj obok pączków, by je zebrać!",
     "Fais des combinaisons à côté des donuts pour les récupérer !",
     "Fai combinazioni accanto alle ciambelle per raccoglierle!",
     "¡Combina junto a los dónuts para recogerlos!",
     "Combine ao lado dos donuts para coletá-los!",
     "Fă potriviri lângă gogoși ca să le strângi!")
text("spiral",
     "소용돌이 사탕은 옆에서 맞추면 모을 수 있어요!",
     "Make matches next to the swirl candies to collect them!",
     "うずまきキャンディはとなりでそろえると集められるよ！",
     "在漩渦糖旁邊消除就能收集它！",
     "在漩涡糖旁边消除就能收集它！",
     "Собирайте ряды рядом со спиральными конфетами, чтобы забрать их!",
     "Kombiniere neben den Wirbelbonbons, um sie einzusammeln!",
     "Dopasowuj obok cukierków spiralnych, by je zebrać!",
     "Fais des combinaisons à côté des bonbons spirale pour les récupérer !",
     "Fai combinazioni accanto alle caramelle a spirale per raccoglierle!",
     "¡Combina junto a los caramelos espiral para recogerlos!",
     "Combine ao lado das balas espirais para coletá-las!",
     "Fă potriviri lângă bomboanele spirală ca să le strângi!")
text("bottle",
     "열쇠 옆에서 맞추면 열쇠가 날아가서 병 우리를 열어요!",
     "Match next to a key and it flies off to open the bottle cages!",
     "カギのとなりでそろえると、カギが飛んでいってびんのおりを開けるよ！",
     "在鑰匙旁邊消除，鑰匙就會飛去打開瓶子籠！",
     "在钥匙旁边消除，钥匙就会飞去打开瓶子笼！",
     "Соберите ряд рядом с ключом — он улетит и откроет бутылочные клетки!",
     "Kombiniere neben einem Schlüssel: Er fliegt los und öffnet die Flaschenkäfige!",
     "Dopasuj obok klucza, a poleci otworzyć klatki z butelkami!",
     "Combine à côté d'une clé : elle s'envole ouvrir les cages à bouteille !",
     "Abbina accanto a una chiave: volerà ad aprire le gabbie delle bottiglie!",
     "¡Combina junto a una llave y volará a abrir las jaulas de botella!",
     "Combine ao lado de uma chave e ela voa para abrir as gaiolas da garrafa!",
     "Fă o potrivire lângă o cheie și ea zboară să deschidă cuștile sticlelor!")
text("jam",
     "잼 위의 조각을 맞추면 잼이 옆 칸으로 퍼져요. 보드를 잼으로 덮으세요!",
     "Matching a piece on jam spreads the jam. Cover the board with it!",
     "ジャムの上でそろえるとジャムが広がるよ。盤面をジャムでうめよう！",
     "消除果醬上的方塊，果醬就會擴散，把盤面塗滿吧！",
     "消除果酱上的方块，果酱就会扩散，把棋盘涂满吧！",
     "Ряд на варенье разносит его дальше. Покройте вареньем всё поле!",
     "Kombinationen auf Marmelade verteilen sie. Bedecke das ganze Feld!",
     "Dopasowanie na dżemie go rozprowadza. Pokryj nim całą planszę!",
     "Une combinaison sur la confiture l'étale. Couvre tout le plateau !",
     "Una combinazione sulla marmellata la spalma: coprine tutto il tabellone!",
     "Combinar sobre la mermelada la extiende. ¡Cubre todo el tablero!",
     "Combinar sobre a geleia a espalha. Cubra o tabuleiro inteiro!",
     "O potrivire pe gem îl întinde. Acoperă toată tabla cu el!")
text("s_tree",
     "사탕 나무 옆에서 맞추면 특수 조각이 열려요!",
     "Match next to a candy tree and it drops special pieces!",
     "キャンディの木のとなりでそろえると、スペシャルピースが実るよ！",
     "在糖果樹旁邊消除，它就會掉出特殊方塊！",
     "在糖果树旁边消除，它就会掉出特殊方块！",
     "Соберите ряд рядом с конфетным деревом — и оно уронит особые фишки!",
     "Kombiniere neben einem Bonbonbaum und er lässt Spezialteile fallen!",
     "Dopasuj obok cukierkowego drzewa, a zrzuci specjalne elementy!",
     "Combine à côté d'un arbre à bonbons et il fait tomber des pièces spéciales !",
     "Abbina accanto a un albero di caramelle e lascerà cadere pezzi speciali!",
     "¡Combina junto a un árbol de caramelos y soltará piezas especiales!",
     "Combine ao lado de uma árvore de doces e ela solta peças especiais!",
     "Potrivește lângă un copac cu bomboane și va lăsa piese speciale!")
text("ring",
     "고리는 바로 위 칸의 같은 색 조각을 끌어와 줄무늬 조각으로 바꿔요!",
     "A ring pulls in a piece of its colour from the cell above and makes it striped!",
     "リングはすぐ上にある同じ色のピースを引きこんで、ストライプにするよ！",
     "圓環會把正上方的同色方塊拉進來，變成條紋方塊！",
     "圆环会把正上方的同色方块拉进来，变成条纹方块！",
     "Кольцо затягивает фишку своего цвета сверху и делает её полосатой!",
     "Ein Ring zieht ein Teil seiner Farbe von oben herein und macht es gestreift!",
     "Pierścień wciąga element swojego koloru z góry i robi z niego element w paski!",
     "Un anneau attire une pièce de sa couleur venue d'au-dessus et la rend rayée !",
     "Un anello attira un pezzo del suo colore da sopra e lo rende a strisce!",
     "¡Un anillo atrae una pieza de su color desde arriba y la vuelve rayada!",
     "Um anel puxa uma peça da sua cor de cima e a deixa listrada!",
     "Un inel trage o piesă de culoarea lui de deasupra și o face cu dungi!")
text("magic",
     "마법 타일은 위의 조각 색을 바꿔요. 잘 보고 맞추세요!",
     "Magic tiles change the colour of the piece on them. Watch closely!",
     "まほうのタイルは上のピースの色を変えるよ。よく見てそろえよう！",
     "魔法磚會改變上面方塊的顏色，看清楚再消除！",
     "魔法砖会改变上面方块的颜色，看清楚再消除！",
     "Волшебные плитки меняют цвет фишки на них. Следите внимательно!",
     "Zauberfelder ändern die Farbe des Teils darauf. Pass gut auf!",
     "Magiczne płytki zmieniają kolor elementu na nich. Patrz uważnie!",
     "Les cases magiques changent la couleur de la pièce posée dessus. Regarde bien !",
     "Le caselle magiche cambiano il colore del pezzo sopra: guarda bene!",
     "Las casillas mágicas cambian el color de la pieza de encima. ¡Fíjate bien!",
     "Os ladrilhos mágicos mudam a cor da peça em cima. Preste atenção!",
     "Plăcile magice schimbă culoarea piesei de pe ele. Fii atent!")
text("ice_cream",
     "아이스크림은 퍼져 나가요. 옆에서 맞춰서 모두 없애세요!",
     "Ice cream spreads across the board. Match next to it to clear it all!",
     "アイスクリームは広がっていくよ。となりでそろえてぜんぶ消そう！",
     "冰淇淋會蔓延開來，在旁邊消除把它全部清掉！",
     "冰淇淋会蔓延开来，在旁边消除把它全部清掉！",
     "Мороженое расползается по полю. Собирайте ряды рядом, чтобы убрать его!",
     "Eiscreme breitet sich aus. Kombiniere daneben, um sie ganz zu entfernen!",
     "Lody rozlewają się po planszy. Dopasowuj obok, by je usunąć!",
     "La glace s'étale sur le plateau. Combine à côté pour tout effacer !",
     "Il gelato si espande sul tabellone: abbina accanto per eliminarlo tutto!",
     "El helado se extiende por el tablero. ¡Combina a su lado para quitarlo todo!",
     "O sorvete se espalha pelo tabuleiro. Combine ao lado para tirar tudo!",
     "Înghețata se întinde pe tablă. Potrivește lângă ea ca s-o cureți toată!")
text("cake",
     "케이크 옆에서 맞추면 조각이 하나씩 떨어져요. 케이크를 다 먹어 치우세요!",
     "Match beside the cake to take slices off it. Finish the whole cake!",
     "ケーキのとなりでそろえると1切れずつ取れるよ。ケーキをたいらげよう！",
     "在蛋糕旁邊消除就能切下一塊，把整個蛋糕吃光！",
     "在蛋糕旁边消除就能切下一块，把整个蛋糕吃光！",
     "Собирайте ряды рядом с тортом, чтобы отрезать кусочки. Съешьте весь торт!",
     "Kombiniere neben der Torte, um Stücke abzunehmen. Iss die ganze Torte!",
     "Dopasowuj obok tortu, by odkrawać kawałki. Zjedz cały tort!",
     "Combine à côté du gâteau pour en prendre des parts. Finis tout le gâteau !",
     "Abbina accanto alla torta per staccarne le fette: finiscila tutta!",
     "Combina junto a la tarta para quitarle porciones. ¡Acábatela entera!",
     "Combine ao lado do bolo para tirar fatias. Termine o bolo inteiro!",
     "Potrivește lângă tort ca să iei felii din el. Termină tot tortul!")
text("jewel",
     "보석 나무 옆에서 맞추면 보석이 떨어져요. 보석을 모으세요!",
     "Match next to a jewel tree to shake its jewels loose. Collect them!",
     "宝石の木のとなりでそろえると宝石が落ちるよ。集めよう！",
     "在寶石樹旁邊消除，寶石就會掉下來，把它們收集起來！",
     "在宝石树旁边消除，宝石就会掉下来，把它们收集起来！",
     "Собирайте ряды рядом с деревом самоцветов — они упадут. Соберите их!",
     "Kombiniere neben einem Juwelenbaum, damit seine Juwelen fallen. Sammle sie!",
     "Dopasowuj obok drzewa klejnotów, aby strząsnąć klejnoty. Zbierz je!",
     "Combine près d'un arbre à joyaux pour faire tomber ses joyaux. Ramasse-les !",
     "Abbina vicino a un albero di gioielli per farli cadere: raccoglili!",
     "¡Combina junto a un árbol de joyas para que caigan y recógelas!",
     "Combine ao lado de uma árvore de joias para soltá-las. Colete-as!",
     "Potrivește lângă un copac cu bijuterii ca să cadă. Strânge-le!")
text("stele",
     "조각을 맞춰 덮개를 벗기면 숨겨진 비석이 나타나요. 모두 찾아보세요!",
     "Clear the covers to uncover the hidden tablets. Find them all!",
     "カバーを消すとかくれた石板が出てくるよ。ぜんぶ見つけよう！",
     "清掉覆蓋物就能找出藏起來的石碑，把它們全找出來！",
     "清掉覆盖物就能找出藏起来的石碑，把它们全找出来！",
     "Уберите покрытие, чтобы открыть спрятанные таблички. Найдите их все!",
     "Räume die Abdeckungen ab, um die versteckten Tafeln freizulegen. Finde alle!",
     "Usuń osłony, aby odkryć ukryte tabliczki. Znajdź je wszystkie!",
     "Efface les couvertures pour révéler les tablettes cachées. Trouve-les toutes !",
     "Togli le coperture per scoprire le tavolette nascoste: trovale tutte!",
     "Quita las cubiertas para descubrir las tablillas ocultas. ¡Encuéntralas todas!",
     "Limpe as coberturas para revelar as tábuas escondidas. Encontre todas!",
     "Curăță acoperămintele ca să descoperi tăblițele ascunse. Găsește-le pe toate!")
text("bear",
     "젤리곰은 여기서 나와 한 번 움직일 때마다 올라가요. 맨 위에 닿기 전에 옆에서 맞추세요!",
     "Jelly bears climb up from here every move. Match next to them before they reach the top!",
     "グミベアはここから1手ごとにのぼるよ。いちばん上に着く前に、となりでそろえよう！",
     "軟糖熊會從這裡每步往上爬。在牠們爬到頂端前，在旁邊消除吧！",
     "软糖熊会从这里每步往上爬。在它们爬到顶端前，在旁边消除吧！",
     "Мармеладные мишки каждый ход лезут отсюда вверх. Собирайте ряды рядом с ними, пока они не наверху!",
     "Gummibären klettern von hier jeden Zug nach oben. Kombiniere neben ihnen, bevor sie oben sind!",
     "Żelkowe misie co ruch wspinają się stąd w górę. Dopasuj obok nich, zanim dotrą na górę!",
     "Les oursons en gélatine montent d'ici à chaque coup. Combine à côté d'eux avant qu'ils arrivent en haut !",
     "Gli orsetti gommosi salgono da qui a ogni mossa: abbina accanto a loro prima che arrivino in cima!",
     "¡Los ositos de gominola suben desde aquí en cada jugada! Combina junto a ellos antes de que lleguen arriba.",
     "Os ursinhos de goma sobem daqui a cada jogada. Combine ao lado deles antes que cheguem ao topo!",
     "Ursuleții de jeleu urcă de aici la fiecare mutare. Fă potriviri lângă ei înainte să ajungă sus!")
text("time_bomb",
     "시한폭탄은 이동할 때마다 숫자가 줄어요. 0이 되기 전에 맞춰서 없애세요!",
     "A time bomb counts down with every move. Match it before it reaches 0!",
     "時限爆弾は1手ごとに数字が減るよ。0になる前にそろえて消そう！",
     "定時炸彈每走一步就會倒數，在歸零前把它消除！",
     "定时炸弹每走一步就会倒数，在归零前把它消除！",
     "Бомба с таймером уменьшает счёт с каждым ходом. Уберите её, пока не стало 0!",
     "Eine Zeitbombe zählt mit jedem Zug herunter. Kombiniere sie, bevor sie 0 erreicht!",
     "Bomba zegarowa odlicza z każdym ruchem. Dopasuj ją, zanim dojdzie do 0!",
     "Une bombe à retardement décompte à chaque coup. Élimine-la avant 0 !",
     "Una bomba a tempo scende a ogni mossa: abbinala prima che arrivi a 0!",
     "Una bomba de tiempo baja con cada movimiento. ¡Combínala antes de que llegue a 0!",
     "Uma bomba-relógio diminui a cada jogada. Combine-a antes de chegar a 0!",
     "O bombă cu ceas scade la fiecare mutare. Potrivește-o înainte să ajungă la 0!")
text("chameleon",
     "카멜레온은 움직일 때마다 색이 바뀌어요. 딱 맞는 순간에 맞추세요!",
     "Chameleons change colour after every move. Catch them at the right moment!",
     "カメレオンは1手ごとに色が変わるよ。ちょうどいいときにそろえよう！",
     "變色龍每走一步就會換顏色，抓準時機消除牠！",
     "变色龙每走一步就会换颜色，抓准时机消除它！",
     "Хамелеоны меняют цвет после каждого хода. Поймайте подходящий момент!",
     "Chamäleons wechseln nach jedem Zug die Farbe. Erwische den richtigen Moment!",
     "Kameleony zmieniają kolor po każdym ruchu. Złap właściwy moment!",
     "Les caméléons changent de couleur à chaque coup. Saisis le bon moment !",
     "I camaleonti cambiano colore a ogni mossa: cogli il momento giusto!",
     "Los camaleones cambian de color tras cada movimiento. ¡Atrápalos a tiempo!",
     "Os camaleões mudam de cor a cada jogada. Pegue-os na hora certa!",
     "Cameleonii își schimbă culoarea după fiecare mutare. Prinde momentul potrivit!")
text("mystery",
     "물음표 조각을 맞추면 무엇이 나올지 몰라요!",
     "Match a mystery piece to see what surprise is inside!",
     "はてなピースをそろえると、何が出てくるかお楽しみ！",
     "消除問號方塊，看看裡面藏著什麼驚喜！",
     "消除问号方块，看看里面藏着什么惊喜！",
     "Соберите таинственную фишку — и узнаете, какой сюрприз внутри!",
     "Kombiniere ein Rätselteil und sieh, welche Überraschung darin steckt!",
     "Dopasuj tajemniczy element, by zobaczyć, jaka niespodzianka jest w środku!",
     "Combine une pièce mystère pour découvrir la surprise qu'elle cache !",
     "Abbina un pezzo misterioso per scoprire la sorpresa che nasconde!",
     "¡Combina una pieza misteriosa para ver qué sorpresa esconde!",
     "Combine uma peça misteriosa para ver a surpresa que ela esconde!",
     "Potrivește o piesă misterioasă ca să vezi ce surpriză ascunde!")
text("jellymon",
     "젤리몬을 누른 다음 떨어뜨릴 조각을 누르세요. 그 자리를 터뜨려요!",
     "Tap a jelly monster, then tap a piece to drop it there with a splash!",
     "ゼリーモンをタップして、落としたいピースをタップしよう！",
     "點一下果凍怪，再點要讓牠落下的方塊！",
     "点一下果冻怪，再点要让它落下的方块！",
     "Нажмите на желейного монстра, затем на фишку — он шлёпнется туда!",
     "Tippe ein Gelee-Monster an und dann ein Teil, um es dort platschen zu lassen!",
     "Stuknij galaretkowego potworka, a potem element, by na nim wylądował!",
     "Touche un monstre en gelée, puis une pièce pour le faire tomber dessus !",
     "Tocca un mostro di gelatina, poi un pezzo per farlo cadere lì!",
     "¡Toca un monstruo de gelatina y luego una pieza para dejarlo caer allí!",
     "Toque num monstro de gelatina e depois numa peça para soltá-lo ali!",
     "Atinge un monstru de jeleu, apoi o piesă ca să-l lași să cadă acolo!")
text("ghost",
     "유령은 이동할 때마다 자리를 옮겨요. 옆에서 맞춰서 쫓아내세요!",
     "Ghosts drift to a new place after each move. Match beside them to scare them off!",
     "おばけは1手ごとに場所を変えるよ。となりでそろえて追いはらおう！",
     "幽靈每走一步就會換位置，在旁邊消除把牠趕走！",
     "幽灵每走一步就会换位置，在旁边消除把它赶走！",
     "Призраки перемещаются после каждого хода. Собирайте ряды рядом, чтобы прогнать их!",
     "Geister wandern nach jedem Zug weiter. Kombiniere daneben, um sie zu verjagen!",
     "Duszki przenoszą się po każdym ruchu. Dopasuj obok, by je przegonić!",
     "Les fantômes se déplacent après chaque coup. Combine à côté pour les chasser !",
     "I fantasmi si spostano dopo ogni mossa: abbina accanto per scacciarli!",
     "Los fantasmas se mueven tras cada movimiento. ¡Combina a su lado para ahuyentarlos!",
     "Os fantasmas mudam de lugar a cada jogada. Combine ao lado para espantá-los!",
     "Fantomele se mută după fiecare mutare. Potrivește lângă ele ca să le alungi!")
text("creator",
     "이 상자에서는 특별한 조각이 계속 나와요. 잘 활용하세요!",
     "This box keeps sending out special pieces. Put them to good use!",
     "この箱からは特別なピースが次々出てくるよ。うまく使おう！",
     "這個箱子會不斷送出特別的方塊，好好利用吧！",
     "这个箱子会不断送出特别的方块，好好利用吧！",
     "Эта коробка постоянно выпускает особые фишки. Используйте их с умом!",
     "Diese Kiste schickt immer wieder besondere Teile heraus. Nutze sie gut!",
     "To pudełko wciąż wypuszcza specjalne elementy. Wykorzystaj je dobrze!",
     "Cette boîte envoie sans cesse des pièces spéciales. Profites-en bien !",
     "Questa scatola continua a far uscire pezzi speciali: usali bene!",
     "Esta caja no para de sacar piezas especiales. ¡Aprovéchalas!",
     "Esta caixa não para de soltar peças especiais. Aproveite-as bem!",
     "Această cutie tot scoate piese speciale. Folosește-le cu cap!")
text("gate",
     "보드 가운데 상자에서도 새 조각이 떨어져요!",
     "New pieces also fall from these boxes in the middle of the board!",
     "盤の真ん中の箱からも新しいピースが落ちてくるよ！",
     "棋盤中間的箱子也會掉下新的方塊！",
     "棋盘中间的箱子也会掉下新的方块！",
     "Новые фишки падают и из этих коробок посреди поля!",
     "Aus diesen Kisten mitten im Feld fallen auch neue Teile!",
     "Nowe elementy spadają też z tych pudełek na środku planszy!",
     "De nouvelles pièces tombent aussi de ces boîtes au milieu du plateau !",
     "Nuovi pezzi cadono anche da queste scatole a metà tabellone!",
     "¡También caen piezas nuevas de estas cajas en medio del tablero!",
     "Peças novas também caem destas caixas no meio do tabuleiro!",
     "Piese noi cad și din aceste cutii din mijlocul tablei!")
text("food",
     "음식을 출구까지 내려 보내서 배달하세요!",
     "Bring the food down to the exits to deliver it!",
     "食べものを出口まで落として届けよう！",
     "把食物送到出口就能完成外送！",
     "把食物送到出口就能完成外送！",
     "Доставьте еду вниз к выходам!",
     "Bring das Essen nach unten zu den Ausgängen!",
     "Sprowadź jedzenie w dół do wyjść, aby je dostarczyć!",
     "Fais descendre la nourriture jusqu'aux sorties pour la livrer !",
     "Porta il cibo fino alle uscite per consegnarlo!",
     "¡Lleva la comida hasta las salidas para entregarla!",
     "Leve a comida até as saídas para entregá-la!",
     "Adu mâncarea până la ieșiri ca s-o livrezi!")
text("warp",
     "조각이 이 구멍으로 들어가면 다른 구멍으로 나와요!",
     "Pieces that fall into this hole come out of the other one!",
     "この穴に落ちたピースは、もう一方の穴から出てくるよ！",
     "掉進這個洞的方塊會從另一個洞出來！",
     "掉进这个洞的方块会从另一个洞出来！",
     "Фишки, упавшие в эту дыру, выходят из другой!",
     "Teile, die in dieses Loch fallen, kommen aus dem anderen heraus!",
     "Elementy, które wpadną do tej dziury, wychodzą z drugiej!",
     "Les pièces qui tombent dans ce trou ressortent par l'autre !",
     "I pezzi che cadono in questo buco escono dall'altro!",
     "¡Las piezas que caen en este agujero salen por el otro!",
     "As peças que caem neste buraco saem pelo outro!",
     "Piesele care cad în această gaură ies prin cealaltă!")
text("belt",
     "컨베이어 벨트는 이동할 때마다 조각을 한 칸씩 옮겨요!",
     "Conveyor belts move their pieces along one cell after every move!",
     "ベルトコンベアは1手ごとにピースを1マスずつ運ぶよ！",
     "輸送帶每走一步就會把方塊往前送一格！",
     "传送带每走一步就会把方块往前送一格！",
     "Конвейерные ленты сдвигают фишки на одну клетку после каждого хода!",
     "Förderbänder schieben ihre Teile nach jedem Zug ein Feld weiter!",
     "Taśmociągi przesuwają elementy o jedno pole po każdym ruchu!",
     "Les tapis roulants avancent leurs pièces d'une case à chaque coup !",
     "I nastri trasportatori spostano i pezzi di una casella a ogni mossa!",
     "¡Las cintas transportadoras mueven sus piezas una casilla tras cada movimiento!",
     "As esteiras movem as peças uma casa a cada jogada!",
     "Benzile rulante mută piesele cu o căsuță după fiecare mutare!")
text("gravity",
     "화살표를 잘 보세요! 조각이 떨어지는 방향이 바뀌어요.",
     "Watch the arrows! Pieces fall the way they point.",
     "矢印をよく見て！ピースは矢印の向きに落ちるよ。",
     "注意箭頭！方塊會朝箭頭的方向落下。",
     "注意箭头！方块会朝箭头的方向落下。",
     "Следите за стрелками! Фишки падают туда, куда они указывают.",
     "Achte auf die Pfeile! Die Teile fallen in ihre Richtung.",
     "Patrz na strzałki! Elementy spadają w ich kierunku.",
     "Regarde les flèches ! Les pièces tombent dans leur direction.",
     "Guarda le frecce! I pezzi cadono nella loro direzione.",
     "¡Fíjate en las flechas! Las piezas caen hacia donde apuntan.",
     "Olhe as setas! As peças caem para onde elas apontam.",
     "Urmărește săgețile! Piesele cad încotro arată ele.")
text("hammer",
     "망치를 얻었어요! 망치를 누른 다음 조각을 누르면 깨뜨려요.",
     "You got a hammer! Tap it, then tap a piece to smash it.",
     "ハンマーを手に入れた！ハンマーをタップして、ピースをタップすると割れるよ。",
     "你得到了鐵鎚！點一下鐵鎚，再點方塊就能敲碎它。",
     "你得到了锤子！点一下锤子，再点方块就能敲碎它。",
     "Вы получили молоток! Нажмите на него, а затем на фишку, чтобы разбить её.",
     "Du hast einen Hammer! Tippe ihn an und dann ein Teil, um es zu zerschlagen.",
     "Masz młotek! Stuknij go, a potem element, aby go rozbić.",
     "Tu as un marteau ! Touche-le, puis touche une pièce pour l'écraser.",
     "Hai un martello! Toccalo, poi tocca un pezzo per frantumarlo.",
     "¡Tienes un martillo! Tócalo y luego toca una pieza para romperla.",
     "Você ganhou um martelo! Toque nele e depois numa peça para quebrá-la.",
     "Ai primit un ciocan! Atinge-l, apoi atinge o piesă ca s-o spargi.")
text("bomb_booster",
     "폭탄을 얻었어요! 폭탄을 누른 다음 조각을 누르면 가로세로를 날려요.",
     "You got a bomb booster! Tap it, then a piece, to blast its row and column.",
     "ボムを手に入れた！ボムをタップしてピースをタップすると、縦横を吹き飛ばすよ。",
     "你得到了炸彈道具！點一下它再點方塊，就能炸開整行整列。",
     "你得到了炸弹道具！点一下它再点方块，就能炸开整行整列。",
     "Вы получили бомбу! Нажмите на неё, а затем на фишку, чтобы взорвать ряд и столбец.",
     "Du hast eine Bombe! Tippe sie und dann ein Teil an, um Reihe und Spalte zu sprengen.",
     "Masz bombę! Stuknij ją, a potem element, by wysadzić wiersz i kolumnę.",
     "Tu as une bombe ! Touche-la puis une pièce pour faire sauter sa ligne et sa colonne.",
     "Hai una bomba! Toccala, poi un pezzo, per far saltare riga e colonna.",
     "¡Tienes una bomba! Tócala y luego una pieza para volar su fila y su columna.",
     "Você ganhou uma bomba! Toque nela e numa peça para explodir a linha e a coluna.",
     "Ai primit o bombă! Atinge-o, apoi o piesă, ca să arunci în aer rândul și coloana.")
text("lightning",
     "번개를 얻었어요! 번개를 누른 다음 조각을 누르면 그 색을 모두 없애요.",
     "You got lightning! Tap it, then a piece, to strike every piece of its colour.",
     "カミナリを手に入れた！カミナリをタップしてピースをタップすると、その色をぜんぶ消すよ。",
     "你得到了閃電！點一下它再點方塊，就能消除所有同色方塊。",
     "你得到了闪电！点一下它再点方块，就能消除所有同色方块。",
     "Вы получили молнию! Нажмите на неё, затем на фишку — исчезнут все фишки этого цвета.",
     "Du hast einen Blitz! Tippe ihn und dann ein Teil an, um alle Teile dieser Farbe zu treffen.",
     "Masz błyskawicę! Stuknij ją, a potem element, by trafić wszystkie w tym kolorze.",
     "Tu as un éclair ! Touche-le puis une pièce pour frapper toutes celles de sa couleur.",
     "Hai un fulmine! Toccalo, poi un pezzo, per colpire tutti quelli del suo colore.",
     "¡Tienes un rayo! Tócalo y luego una pieza para fulminar todas las de su color.",
     "Você ganhou um raio! Toque nele e numa peça para atingir todas da mesma cor.",
     "Ai primit un fulger! Atinge-l, apoi o piesă, ca să lovești toate piesele de culoarea ei.")
text("jellymon_hint",
     "젤리몬을 떨어뜨릴 조각을 누르세요!",
     "Tap a piece to drop the jelly monster on it!",
     "ゼリーモンを落とすピースをタップしよう！",
     "點一下要讓果凍怪落下的方塊！",
     "点一下要让果冻怪落下的方块！",
     "Нажмите на фишку, чтобы сбросить на неё желейного монстра!",
     "Tippe ein Teil an, um das Gelee-Monster darauf fallen zu lassen!",
     "Stuknij element, aby zrzucić na niego galaretkowego potworka!",
     "Touche une pièce pour y faire tomber le monstre en gélatine !",
     "Tocca un pezzo per farci cadere il mostro di gelatina!",
     "¡Toca una pieza para dejar caer encima el monstruo de gelatina!",
     "Toque numa peça para soltar o monstro de gelatina nela!",
     "Atinge o piesă ca să lași monstrul de jeleu să cadă pe ea!")
# One text for each combination, kept after the others so that the earlier rows keep their ids.
text("combo_line_line",
     "줄무늬 조각 두 개를 바꾸면 가로줄과 세로줄을 한 번에 없애요!",
     "Swap two striped pieces together to clear a row and a column at once!",
     "ストライプピース同士を入れ替えると、縦と横を一度に消すよ！",
     "交換兩個條紋方塊，能同時清除一整行和一整列！",
     "交换两个条纹方块，能同时清除一整行和一整列！",
     "Поменяйте две полосатые фишки — исчезнут ряд и столбец сразу!",
     "Tausche zwei Streifenteile: Sie räumen eine Reihe und eine Spalte ab!",
     "Zamień dwa elementy w paski, by wyczyścić wiersz i kolumnę naraz!",
     "Échange deux pièces rayées pour vider une ligne et une colonne d'un coup !",
     "Scambia due pezzi a strisce per liberare una riga e una colonna insieme!",
     "¡Intercambia dos piezas rayadas para limpiar una fila y una columna a la vez!",
     "Troque duas peças listradas para limpar uma linha e uma coluna de uma vez!",
     "Schimbă două piese cu dungi ca să cureți un rând și o coloană deodată!")
text("combo_bomb_line",
     "폭탄과 줄무늬 조각을 바꾸면 가로 세 줄과 세로 세 줄을 없애요!",
     "Swap a bomb with a striped piece to clear three rows and three columns!",
     "爆弾とストライプピースを入れ替えると、縦横3列ずつ消すよ！",
     "炸彈和條紋方塊交換，能清除三行和三列！",
     "炸弹和条纹方块交换，能清除三行和三列！",
     "Поменяйте бомбу с полосатой фишкой — исчезнут три ряда и три столбца!",
     "Tausche eine Bombe mit einem Streifenteil: drei Reihen und drei Spalten!",
     "Zamień bombę z elementem w paski, by wyczyścić trzy wiersze i trzy kolumny!",
     "Échange une bombe et une pièce rayée pour vider trois lignes et trois colonnes !",
     "Scambia una bomba con un pezzo a strisce: tre righe e tre colonne!",
     "¡Intercambia una bomba con una pieza rayada para limpiar tres filas y tres columnas!",
     "Troque uma bomba com uma peça listrada para limpar três linhas e três colunas!",
     "Schimbă o bombă cu o piesă cu dungi ca să cureți trei rânduri și trei coloane!")
text("combo_cross_line",
     "십자 조각과 줄무늬 조각을 바꾸면 가로, 세로, 두 대각선을 모두 없애요!",
     "Swap a cross with a striped piece to clear a row, a column and both diagonals!",
     "クロスとストライプを入れ替えると、縦・横・ななめをぜんぶ消すよ！",
     "十字方塊和條紋方塊交換，能清除橫行、直列和兩條斜線！",
     "十字方块和条纹方块交换，能清除横行、直列和两条斜线！",
     "Поменяйте крест с полосатой фишкой — исчезнут ряд, столбец и диагонали!",
     "Tausche ein Kreuz mit einem Streifenteil: Reihe, Spalte und Diagonalen!",
     "Zamień krzyż z elementem w paski: wiersz, kolumna i obie przekątne!",
     "Échange une croix et une pièce rayée : ligne, colonne et deux diagonales !",
     "Scambia una croce con un pezzo a strisce: riga, colonna e diagonali!",
     "¡Intercambia una cruz con una pieza rayada: fila, columna y diagonales!",
     "Troque uma cruz com uma peça listrada: linha, coluna e as duas diagonais!",
     "Schimbă o cruce cu o piesă cu dungi: rând, coloană și ambele diagonale!")
text("combo_bomb_bomb",
     "폭탄 두 개를 바꾸면 주변을 아주 크게 날려 버려요!",
     "Swap two bombs together for a huge blast all around them!",
     "爆弾同士を入れ替えると、まわりを大きく吹き飛ばすよ！",
     "交換兩個炸彈，會在周圍引發超大爆炸！",
     "交换两个炸弹，会在周围引发超大爆炸！",
     "Поменяйте две бомбы — будет огромный взрыв вокруг!",
     "Tausche zwei Bomben für eine riesige Explosion rundherum!",
     "Zamień dwie bomby, by wywołać ogromny wybuch dookoła!",
     "Échange deux bombes pour une énorme explosion tout autour !",
     "Scambia due bombe per un'enorme esplosione tutto intorno!",
     "¡Intercambia dos bombas para una explosión enorme a su alrededor!",
     "Troque duas bombas para uma explosão enorme ao redor!",
     "Schimbă două bombe pentru o explozie uriașă în jur!")
text("combo_cross_cross",
     "십자 조각 두 개를 바꾸면 가로, 세로, 두 대각선을 모두 없애요!",
     "Swap two crosses together to clear a row, a column and both diagonals!",
     "クロス同士を入れ替えると、縦・横・ななめをぜんぶ消すよ！",
     "交換兩個十字方塊，能清除橫行、直列和兩條斜線！",
     "交换两个十字方块，能清除横行、直列和两条斜线！",
     "Поменяйте два креста — исчезнут ряд, столбец и обе диагонали!",
     "Tausche zwei Kreuze: Sie räumen Reihe, Spalte und Diagonalen ab!",
     "Zamień dwa krzyże: wiersz, kolumna i obie przekątne znikną!",
     "Échange deux croix : ligne, colonne et deux diagonales disparaissent !",
     "Scambia due croci: riga, colonna e diagonali spariscono!",
     "¡Intercambia dos cruces: fila, columna y diagonales desaparecen!",
     "Troque duas cruzes: linha, coluna e as duas diagonais somem!",
     "Schimbă două cruci: rândul, coloana și diagonalele dispar!")
text("combo_bomb_cross",
     "폭탄과 십자 조각을 바꾸면 두 대각선을 세 칸 너비로 없애요!",
     "Swap a bomb with a cross to clear both diagonals three cells wide!",
     "爆弾とクロスを入れ替えると、ななめ2方向を3マスの太さで消すよ！",
     "炸彈和十字方塊交換，能清除三格寬的兩條斜線！",
     "炸弹和十字方块交换，能清除三格宽的两条斜线！",
     "Поменяйте бомбу с крестом — исчезнут обе диагонали шириной в три клетки!",
     "Tausche eine Bombe mit einem Kreuz: beide Diagonalen, drei Felder breit!",
     "Zamień bombę z krzyżem: obie przekątne szerokie na trzy pola!",
     "Échange une bombe et une croix : deux diagonales larges de trois cases !",
     "Scambia una bomba con una croce: due diagonali larghe tre caselle!",
     "¡Intercambia una bomba con una cruz: dos diagonales de tres casillas de ancho!",
     "Troque uma bomba com uma cruz: as duas diagonais com três casas de largura!",
     "Schimbă o bombă cu o cruce: ambele diagonale, late de trei căsuțe!")
text("combo_rainbow_line",
     "무지개와 줄무늬 조각을 바꾸면 그 색 조각이 모두 줄무늬가 되어 터져요!",
     "Swap a rainbow with a striped piece: every piece of its colour turns striped!",
     "レインボーとストライプを入れ替えると、その色がぜんぶストライプになるよ！",
     "彩虹和條紋方塊交換，同色方塊會全部變成條紋方塊！",
     "彩虹和条纹方块交换，同色方块会全部变成条纹方块！",
     "Поменяйте радугу с полосатой фишкой — все фишки её цвета станут полосатыми!",
     "Tausche einen Regenbogen mit einem Streifenteil: Alle Teile der Farbe werden gestreift!",
     "Zamień tęczę z elementem w paski: cały jego kolor zmieni się w paski!",
     "Échange un arc-en-ciel et une pièce rayée : toute sa couleur devient rayée !",
     "Scambia un arcobaleno con un pezzo a strisce: tutto il suo colore diventa a strisce!",
     "¡Intercambia un arcoíris con una pieza rayada: todo su color se vuelve rayado!",
     "Troque um arco-íris com uma peça listrada: toda a cor dela fica listrada!",
     "Schimbă un curcubeu cu o piesă cu dungi: toată culoarea ei devine cu dungi!")
text("combo_rainbow_bomb",
     "무지개와 폭탄을 바꾸면 그 색 조각이 모두 폭탄이 되어 터져요!",
     "Swap a rainbow with a bomb: every piece of its colour turns into a bomb!",
     "レインボーと爆弾を入れ替えると、その色がぜんぶ爆弾になるよ！",
     "彩虹和炸彈交換，同色方塊會全部變成炸彈！",
     "彩虹和炸弹交换，同色方块会全部变成炸弹！",
     "Поменяйте радугу с бомбой — все фишки её цвета станут бомбами!",
     "Tausche einen Regenbogen mit einer Bombe: Alle Teile der Farbe werden Bomben!",
     "Zamień tęczę z bombą: cały jej kolor zmieni się w bomby!",
     "Échange un arc-en-ciel et une bombe : toute sa couleur devient des bombes !",
     "Scambia un arcobaleno con una bomba: tutto il suo colore diventa bombe!",
     "¡Intercambia un arcoíris con una bomba: todo su color se vuelve bombas!",
     "Troque um arco-íris com uma bomba: toda a cor dela vira bombas!",
     "Schimbă un curcubeu cu o bombă: toată culoarea ei devine bombe!")
text("combo_rainbow_cross",
     "무지개와 십자 조각을 바꾸면 그 색 조각이 모두 십자 조각이 되어 터져요!",
     "Swap a rainbow with a cross: every piece of its colour turns into a cross!",
     "レインボーとクロスを入れ替えると、その色がぜんぶクロスになるよ！",
     "彩虹和十字方塊交換，同色方塊會全部變成十字方塊！",
     "彩虹和十字方块交换，同色方块会全部变成十字方块！",
     "Поменяйте радугу с крестом — все фишки её цвета станут крестами!",
     "Tausche einen Regenbogen mit einem Kreuz: Alle Teile der Farbe werden Kreuze!",
     "Zamień tęczę z krzyżem: cały jego kolor zmieni się w krzyże!",
     "Échange un arc-en-ciel et une croix : toute sa couleur devient des croix !",
     "Scambia un arcobaleno con una croce: tutto il suo colore diventa croci!",
     "¡Intercambia un arcoíris con una cruz: todo su color se vuelve cruces!",
     "Troque um arco-íris com uma cruz: toda a cor dela vira cruzes!",
     "Schimbă un curcubeu cu o cruce: toată culoarea ei devine cruci!")

# Kind (as `--kinds` names it) -> the text key that teaches it; kinds left out need no page of their own (the
# plain board, the colour goals, a goal taught by its panel or piece).
KIND_TEXT = {
    ("piece", "Normal"): "swap",
    ("goal", "Line"): "line",
    ("piece", "Bomb"): "bomb",
    ("piece", "Butterfly"): "butterfly",
    ("piece", "Line_C"): "cross",
    ("piece", "Rainbow"): "rainbow",
    ("goal", "Line_Line"): "combo_line_line", ("goal", "Bomb_Line"): "combo_bomb_line",
    ("goal", "Cross_Line"): "combo_cross_line", ("goal", "Bomb_Bomb"): "combo_bomb_bomb",
    ("goal", "Cross_Cross"): "combo_cross_cross", ("goal", "Bomb_Cross"): "combo_bomb_cross",
    ("goal", "Rainbow_Line"): "combo_rainbow_line", ("goal", "Rainbow_Bomb"): "combo_rainbow_bomb",
    ("goal", "Rainbow_Cross"): "combo_rainbow_cross",
    ("goal", "Rainbow_Rainbow"): "rainbow_rainbow",
    ("panel", "Ice_Cage"): "ice_cage",
    ("panel", "Lolly_Cage"): "lolly_cage",
    ("panel", "Bread_Block"): "bread",
    ("panel", "Wafer_floor"): "wafer",
    ("panel", "Fixed_Block"): "fixed",
    ("panel", "Cracker"): "cracker",
    ("piece", "Donut"): "donut",
    ("piece", "Spiral"): "spiral",
    ("panel", "Bottle_Cage"): "bottle", ("piece", "Key"): "bottle",
    ("panel", "Jam"): "jam",
    ("panel", "S_Tree"): "s_tree",
    ("panel", "Ring"): "ring",
    ("panel", "MagicColor"): "magic",
    ("panel", "IceCream_Block"): "ice_cream",
    ("panel", "Cake_A"): "cake", ("panel", "Cake_B"): "cake", ("panel", "Cake_C"): "cake", ("panel", "Cake_D"): "cake",
    ("panel", "JewelTree_A"): "jewel", ("panel", "JewelTree_B"): "jewel", ("panel", "JewelTree_C"): "jewel",
    ("panel", "JewelTree_D"): "jewel",
    ("panel", "Stele"): "stele", ("panel", "Stele_Hide"): "stele",
    ("piece", "JellyBear"): "bear", ("panel", "JellyBearStart"): "bear",
    ("piece", "TimeBomb"): "time_bomb",
    ("piece", "Chameleon"): "chameleon",
    ("piece", "Mystery"): "mystery",
    ("piece", "JellyMon"): "jellymon",
    ("piece", "Ghost"): "ghost",
    ("panel", "Creator_Empty"): "gate", ("panel", "Creator_Sprial"): "creator",
    ("panel", "Creator_TimeBomb"): "creator", ("panel", "Creator_Key"): "creator",
    ("panel", "Creator_Food"): "food", ("panel", "FoodArrive"): "food",
    ("panel", "Creator_Food_Sprial"): "creator", ("panel", "Creator_Food_TimeBomb"): "creator",
    ("panel", "Creator_Sprial_TimeBomb"): "creator", ("panel", "Creator_Key_Food"): "creator",
    ("panel", "Creator_Key_TimeBomb"): "creator",
    ("panel", "Warp_In"): "warp", ("panel", "Warp_Out"): "warp",
    ("panel", "ConveyerBelt"): "belt",
    ("board", "gravity"): "gravity",
}
BOOSTER_TEXT = ["hammer", "bomb_booster", "lightning"]
# Kinds whose cells are found by a combination goal: the specials the stage places for it.
COMBO_PIECES = {"Line_Line": ["Line_X", "Line_Y"], "Bomb_Line": ["Bomb", "Line_X", "Line_Y"],
                "Cross_Line": ["Line_C", "Line_X", "Line_Y"], "Bomb_Bomb": ["Bomb"], "Cross_Cross": ["Line_C"],
                "Bomb_Cross": ["Bomb", "Line_C"], "Rainbow_Line": ["Rainbow", "Line_X", "Line_Y"],
                "Rainbow_Bomb": ["Rainbow", "Bomb"], "Rainbow_Cross": ["Rainbow", "Line_C"],
                "Rainbow_Rainbow": ["Rainbow"], "Line": ["Line_X", "Line_Y"]}
MAX_CELLS = 12
COLOURS = ["RED", "YELLOW", "GREEN", "BLUE", "PURPLE", "ORANGE"]

# How the guided swap of a page reaches what it teaches: "on" kinds are hit by a match that takes in their cell,
# "beside" kinds by a match next to them (a key hit so flies to the bottle cages); the specials of a combination
# are swapped with each other and a rainbow with a plain piece beside it. Kinds left out are shown without a swap
# (they fall or move).
ON_KINDS = {"Ice_Cage", "Lolly_Cage", "Wafer_floor", "Jam", "Stele", "Stele_Hide", "Bomb", "Line_C", "TimeBomb",
            "Mystery", "Chameleon"}
BESIDE_KINDS = {"Bread_Block", "Cracker", "Cake_A", "Cake_B", "Cake_C", "Cake_D", "S_Tree", "IceCream_Block",
                "Spiral", "Donut", "Key", "JellyBear"}
# Layers a piece can be swapped on, and those a caged piece still matches under.
FREE_LAYERS = {"Default_Full", "Wafer_floor", "Jam", "Stele", "Stele_Hide"}
MATCH_LAYERS = FREE_LAYERS | {"Ice_Cage", "Lolly_Cage"}
# Pieces whose colour a page may set: they are set off by a match of their colour.
COLOURED = {"Normal", "Bomb", "Line_C", "Line_X", "Line_Y", "TimeBomb", "Mystery", "Chameleon"}

# Screen layout of the stage (540 x 960, y down), as the board and the talk box are placed: the board's used rows
# and columns are centred on (270, 514) with 58.75 px a cell; the talk box of height h is centred at 480 - h,
# 480 x 170, the guide stands on its upper corner (150 x 150) and the buttons hang from its lower edge.
PITCH = 58.75
BOARD_X, BOARD_Y = 270.0, 514.0
TALK_TOP = 180.0     # just under the goals
TALK_BOTTOM = -250.0  # over the lowest rows
TALK_STEPS = [TALK_BOTTOM + 10.0 * i for i in range(int((TALK_TOP - TALK_BOTTOM) / 10.0) + 1)]


def load_stage(n):
    return json.loads((STAGES / f"{n}.json").read_text())


def layers(stage, i):
    return [p["paneltype"] for p in stage["panels"][i]["listinfo"]]


def playable(stage, i):
    return "Default_Empty" not in layers(stage, i)


def plain(stage, i):
    return layers(stage, i) == ["Default_Full"] and stage["items"][i] == "Normal" and stage["colors"][i] == "Rnd"


def movable(stage, i):
    """A plain piece of random colour that a swap may move."""
    return set(layers(stage, i)) <= FREE_LAYERS and stage["items"][i] == "Normal" and stage["colors"][i] == "Rnd"


def matchable(stage, i):
    """A piece whose colour a page may set and that bursts in a match where it stands."""
    return set(layers(stage, i)) <= MATCH_LAYERS and stage["items"][i] in COLOURED and stage["colors"][i] == "Rnd"


def inside(x, y):
    return 0 <= x <= 8 and 0 <= y <= 8


def cells_of(stage, category, kind):
    out = []
    for i in range(81):
        if category == "panel":
            hit = kind in layers(stage, i)
        elif category == "piece":
            hit = stage["items"][i] == kind
        elif category == "goal":
            hit = stage["items"][i] in COMBO_PIECES.get(kind, [])
        else:
            hit = False
        if hit:
            out.append((i % 9, i // 9))
    return out


def kind_at(stage, x, y):
    i = x + 9 * y
    return set(layers(stage, i)) | {stage["items"][i]}


def palette(stage):
    return [c for c, on in zip(COLOURS, stage["appearColor"]) if on]


def swap_page(stage, run):
    """The first place where a vertical run of `run` pieces can be made by swapping in from the right."""
    a, b = palette(stage)[:2]
    above = 1
    below = run - 1 - above
    for y in range(9):
        for x in range(8):
            col = [(x, y + d) for d in range(-above, below + 1)]
            need = col + [(x + 1, y)]
            if any(not inside(cx, cy) for cx, cy in need):
                continue
            if not all(plain(stage, cx + 9 * cy) for cx, cy in need):
                continue
            # Keep the swap away from the board's edge so the finger and the talk box stay clear of the bars.
            if y < 2 or y > 6 or x < 1 or x > 6:
                continue
            paint = [{"coordinate": [x, y], "color": b}, {"coordinate": [x + 1, y], "color": a}]
            paint += [{"coordinate": [cx, cy], "color": a} for cx, cy in col if (cx, cy) != (x, y)]
            board = [{"coordinate": [x, y], "touch": True, "focus": True},
                     {"coordinate": [x + 1, y], "touch": True, "focus": True}]
            board += [{"coordinate": [cx, cy]} for cx, cy in col if (cx, cy) != (x, y)]
            return board, paint
    raise SystemExit(f"no room for a taught swap of {run}")


def hit_swaps(stage, kinds, cells):
    """The swaps whose match of three takes in (an "on" kind) or touches (a "beside" kind) one of `cells`.

    Each is (kind cell, the two swapped cells, the other two cells of the match, paint). The swap moves a piece
    sideways into the middle or an end of a line of three; those nearest the middle of the board come first, so
    the finger keeps off the board's rim where it can."""
    cx, cy = board_span(stage)
    found = []
    for kx, ky in cells:
        here = kind_at(stage, kx, ky) & kinds & (ON_KINDS | BESIDE_KINDS)
        if not here:
            continue  # a cell of the page that no match reaches (a bottle cage opens for a key)
        on = bool(here & ON_KINDS)
        a, b = match_colours(stage, kx, ky)
        lines = []
        for dx, dy in ((1, 0), (0, 1)):
            for start in range(-2, 1):
                line = [(kx + dx * (start + k), ky + dy * (start + k)) for k in range(3)]
                if on:
                    lines.append((line, (dx, dy)))
                else:
                    # A line beside the kind: shifted off it by one across the line's direction.
                    for side in (-1, 1):
                        lines.append(([(x + dy * side, y + dx * side) for x, y in line], (dx, dy)))
        for line, (dx, dy) in lines:
            if any(not inside(x, y) or not matchable(stage, x + 9 * y) for x, y in line):
                continue
            if not on and (kx, ky) in line:
                continue
            for p in line:
                if p == (kx, ky) or not movable(stage, p[0] + 9 * p[1]):
                    continue
                for side in (-1, 1):
                    q = (p[0] + dy * side, p[1] + dx * side)  # across the line
                    if not inside(*q) or q in line or q == (kx, ky) or not movable(stage, q[0] + 9 * q[1]):
                        continue
                    rest = [c for c in line if c != p]
                    score = sum(abs(c[0] - cx) + abs(c[1] - cy) for c in (p, q))
                    paint = [{"coordinate": list(p), "color": b}, {"coordinate": list(q), "color": a}]
                    paint += [{"coordinate": list(c), "color": a} for c in rest]
                    found.append((score, len(found), ((kx, ky), (p, q), rest, paint)))
    return [hit for _, _, hit in sorted(found)]


def match_colours(stage, x, y):
    """The colour of the taught match and another one for the piece swapped out: a cracker only breaks for a piece of
    its own colour (kept in its strength)."""
    pal = palette(stage)
    a = pal[0]
    for p in stage["panels"][x + 9 * y]["listinfo"]:
        if p["paneltype"] == "Cracker" and 1 <= p.get("defence", 0) <= len(COLOURS):
            a = COLOURS[p["defence"] - 1]
    return a, next(c for c in pal if c != a)


def pair_swap(stage, cells):
    """Two specials side by side, nearest the middle first."""
    order = sorted(cells, key=lambda c: (abs(c[0] - 4) + abs(c[1] - 4), c[1], c[0]))
    for c in order:
        for d in ((1, 0), (0, 1), (-1, 0), (0, -1)):
            o = (c[0] + d[0], c[1] + d[1])
            if o in cells:
                return c, o
    return None


def rainbow_swap(stage, cells):
    """A rainbow and a plain piece beside it."""
    for c in cells:
        for d in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            o = (c[0] + d[0], c[1] + d[1])
            if inside(*o) and movable(stage, o[0] + 9 * o[1]):
                return c, o
    return None


def board_span(stage):
    used = [i for i in range(81) if playable(stage, i)]
    xs = [i % 9 for i in used]
    ys = [i // 9 for i in used]
    return (min(xs) + max(xs)) / 2.0, (min(ys) + max(ys)) / 2.0


def cell_rect(stage, c):
    cx, cy = board_span(stage)
    x = BOARD_X + (c[0] - cx) * PITCH
    y = BOARD_Y + (c[1] - cy) * PITCH
    h = PITCH / 2.0
    return (x - h, y - h, x + h, y + h)


def talk_rects(h, guide):
    """What the talk box of height h covers: the box with its buttons, and the guide on its upper corner."""
    top = 480.0 - h - 85.0
    out = [(30.0, top, 510.0, top + 170.0 + 36.0)]
    if guide == "Right":
        out.append((395.0, top - 95.0, 545.0, top))
    elif guide == "Left":
        out.append((-5.0, top - 95.0, 145.0, top))
    return out


def overlaps(r, s, margin=4.0):
    return r[0] < s[2] - margin and s[0] < r[2] - margin and r[1] < s[3] - margin and s[1] < r[3] - margin


def covered(stage, cells, h, guide="Right"):
    boxes = talk_rects(h, guide)
    return [c for c in cells if any(overlaps(cell_rect(stage, c), b) for b in boxes)]


def finger_rect(stage, c):
    """The finger hangs down from its tip at the lower edge of a swapped cell."""
    x0, _, x1, y1 = cell_rect(stage, c)
    tip = (x0 + x1) / 2.0
    return (tip - 25.0, y1 - 10.0, tip + 60.0, y1 + 97.0)


def place_talk(stage, must, extra, touch=()):
    """Where the talk box goes: the height and the guide's side that leave the cells in `must`, the finger on the
    `touch` cells and most of `extra` in sight; then the cells of `extra` left in sight and how many of each stay
    hidden. The box keeps to the top or the bottom and the guide to the right where they can."""
    best = None
    fingers = [finger_rect(stage, c) for c in touch]
    heights = sorted(TALK_STEPS, key=lambda v: (min(abs(v - TALK_TOP), abs(v - TALK_BOTTOM)), -v))
    for guide in ("Right", "Left"):
        for h in heights:
            boxes = talk_rects(h, guide)
            hidden_must = len(covered(stage, must, h, guide))
            hidden_must += sum(1 for f in fingers if any(overlaps(f, b) for b in boxes))
            score = (hidden_must, len(covered(stage, extra, h, guide)))
            if best is None or score < best[0]:
                best = (score, h, guide)
            if score == (0, 0):
                break
        if best[0] == (0, 0):
            break
    score, h, guide = best
    seen = [c for c in extra if c not in covered(stage, extra, h, guide)]
    return h, guide, seen, score


def shown_kind_cells(tkey, stage, cells):
    """The cells of the taught kind a page opens: all of them up to a dozen; for warps, a few columns whose
    entrance and exit both show."""
    if tkey == "warp":
        ins = [c for c in cells if "Warp_In" in kind_at(stage, *c)]
        outs = [c for c in cells if "Warp_Out" in kind_at(stage, *c)]
        cols = sorted(set(x for x, _ in ins) & set(x for x, _ in outs), key=lambda x: abs(x - 4))[:3]
        if cols:
            return [c for c in ins + outs if c[0] in cols]
    return cells[:MAX_CELLS]


def entry(c, touch=False):
    e = {"coordinate": list(c)}
    if touch:
        e["touch"] = True
        e["focus"] = True
    return e


def kind_page(page, tkey, stage, cells):
    """Opens the cells of a taught kind and, where a swap reaches it, teaches that swap."""
    kinds = set()
    for c in cells:
        kinds |= kind_at(stage, *c)
    kinds &= ON_KINDS | BESIDE_KINDS | set(sum(COMBO_PIECES.values(), [])) | {"Rainbow"}
    swap = None
    must = []
    if tkey.startswith("combo") or tkey == "rainbow_rainbow":
        pair = pair_swap(stage, cells)
        if pair:
            swap, must = pair, list(pair)
    elif tkey == "rainbow":
        pair = rainbow_swap(stage, cells)
        if pair:
            swap, must = pair, list(pair)
    shown = shown_kind_cells(tkey, stage, cells)
    if not swap and kinds & (ON_KINDS | BESIDE_KINDS):
        # Of the swaps that reach the kind, the first that leaves it all in sight beside the talk box.
        best = None
        for hit in hit_swaps(stage, kinds, cells)[:60]:
            kind_cell, pair, rest, paint = hit
            hit_must = [pair[0], pair[1]] + rest + ([kind_cell] if kind_cell not in rest else [])
            hit_extra = [c for c in shown if c not in hit_must]
            score = place_talk(stage, hit_must, hit_extra, pair)[3]
            if best is None or score < best[0]:
                best = (score, pair, hit_must, paint)
            if score == (0, 0):
                break
        if best:
            _, swap, must, page["List_Paint"] = best
    extra = [c for c in shown if c not in must]
    h, guide, seen, _ = place_talk(stage, must, extra, swap or ())
    if not must and not seen:
        seen = extra  # nothing fits beside the box: show them all the same
    board = []
    if swap:
        board += [entry(swap[0], True), entry(swap[1], True)]
    board += [entry(c) for c in must if not swap or c not in swap]
    board += [entry(c) for c in seen]
    page["List_MaskBoard"] = board
    page["m_TalkBox_Hight"] = h
    if guide != "Right":
        page["CharacterPosition"] = guide


def main():
    firsts = {}
    for line in sys.stdin:
        parts = line.split()
        if len(parts) == 3 and parts[2].isdigit():
            firsts[(parts[0], parts[1])] = int(parts[2])
    if not firsts:
        raise SystemExit("give the output of `m3_stages --kinds` on stdin")
    # stage -> ordered text keys, each with the cells it opens.
    by_stage = {}
    for key, stage_no in sorted(firsts.items(), key=lambda kv: (kv[1], kv[0])):
        tkey = KIND_TEXT.get(key)
        if not tkey:
            continue
        entry = by_stage.setdefault(stage_no, {})
        cells = cells_of(load_stage(stage_no), key[0], key[1])
        entry.setdefault(tkey, [])
        for c in cells:
            if c not in entry[tkey]:
                entry[tkey].append(c)
    for i, s in enumerate(UNLOCK):
        by_stage.setdefault(s, {})[BOOSTER_TEXT[i]] = []
    keys = [k for k in T if k != "jellymon_hint"]
    ids = {k: FIRST_TEXT + i for i, k in enumerate(keys)}
    pages = []
    targets = []
    for stage_no in sorted(by_stage):
        stage = load_stage(stage_no)
        page_no = 0
        for tkey, cells in by_stage[stage_no].items():
            page = {"m_Stage": stage_no, "m_Page": page_no, "m_TextTableIndex": ids[tkey]}
            if tkey in ("swap", "line"):
                board, paint = swap_page(stage, 3 if tkey == "swap" else 4)
                page["List_MaskBoard"] = board
                page["List_Paint"] = paint
                cells = [tuple(b["coordinate"]) for b in board]
                h, guide, _, _ = place_talk(stage, cells, [], cells[:2])
                page["m_TalkBox_Hight"] = h
                if guide != "Right":
                    page["CharacterPosition"] = guide
            elif tkey in BOOSTER_TEXT:
                idx = BOOSTER_TEXT.index(tkey)
                page["List_MaskTarget"] = [{"type": "ThreeMatch", "index": 0, "arrow": True, "bound": [112, 112]}]
                page["m_TalkBox_Hight"] = 120.0
                page["CharacterPosition"] = "Left"
                targets.append({"Stage": stage_no, "Page": page_no, "Index": 0, "Obj": f"HUD/C_Item{idx + 1}"})
            elif cells:
                kind_page(page, tkey, stage, cells)
            else:
                # The whole board is open: the box goes where it hides the fewest cells.
                page["m_MaskAll"] = True
                board = [(i % 9, i // 9) for i in range(81) if playable(stage, i)]
                h, guide, _, _ = place_talk(stage, [], board)
                page["m_TalkBox_Hight"] = h
                if guide != "Right":
                    page["CharacterPosition"] = guide
            pages.append(page)
            page_no += 1
    book = {"TutorialItemUnlockStage": UNLOCK, "List_Tutorial_Target": targets, "List_TutoInfo": pages}
    PAGES.parent.mkdir(parents=True, exist_ok=True)
    PAGES.write_text(json.dumps(book, indent=1, ensure_ascii=False) + "\n")

    # The text rows: replace this tool's block, keep every other row.
    rows = [r for r in TABLE.read_text(encoding="utf-8").split("\n") if r]
    kept = [r for r in rows if not (FIRST_TEXT - 1 <= int(r.split("|")[0]) < FIRST_TEXT + 100)]
    new = []
    for key in ["jellymon_hint"] + keys:
        number = JELLYMON_HINT if key == "jellymon_hint" else ids[key]
        words = T[key]
        new.append(str(number) + "|" + "|".join(words.get(lang, words["en"]) for lang in LANGS))
    TABLE.write_text("\n".join(kept + new) + "\n", encoding="utf-8")
    print(f"{len(pages)} pages on {len(by_stage)} stages, {len(new)} text rows")


if __name__ == "__main__":
    main()
