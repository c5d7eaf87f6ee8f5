#!/usr/bin/env python3
"""Writes the configuration document of the resource library (res/texts/kop.xml):
the market menus, the trade menu, the table of program URLs, the home
document, the module maps, the history-data schedule and the initial
bookmarks. Big5, tab indentation, CR LF line ends.
"""
import os
from xml.sax.saxutils import quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
RC='page://[KOP.RCFILE]\\'
WEB='https://[KOP.HTMLSERVER]/KOPWeb/'
def A(**kw):
    out=''
    for k,v in kw.items():
        if v is None: continue
        out+=' %s=%s'%(k.rstrip('_'),quoteattr(str(v)))
    return out
def page(name,arg=None): return RC+name+('?'+arg if arg else '')
def mod(kind,arg): return 'module://%d?%s'%(kind,arg)
def cmd(name): return 'command://'+name
def web(path): return WEB+path

# ---------------------------------------------------------------- TopMenu
# Each menu: (id, name, direct items, popups); an item is a dict of attributes.
def it(text,url,desc=None,log=None,**kw):
    d=dict(Text=text,Url=url,Desc=desc or text)
    if log is not False: d['Log']=log
    d.update(kw); return d
def L(cat,name,flag=0): return '%s/%s;%d'%(cat,name,flag)
menus=[]
m0=[('大盤走勢',page('大盤走勢','TSE.TW')),('個股走勢',page('個股分析','[KOP.SYMBOL];PaneTab,0')),('技術分析',page('個股分析','[KOP.SYMBOL];PaneTab,1')),('報價精靈',page('報價精靈')),('類股報價',page('類股報價','G00040')),('自選報價',page('商品報價','2,ZRSYSLIST1;_1')),('期貨報價',page('期貨報價')),('選擇權報價',page('選擇權報價')),('權證報價',page('權證報價')),('即時新聞',page('即時新聞')),('警示中心',page('警示中心'))]
menus.append((0,'看盤',[it(t,u,log=L('看盤',t),Code='%02d'%(i+1)) for i,(t,u) in enumerate(m0)],[]))
def pop(text,items): return (text,items)
def items(cat,lst,flag=0):
    out=[]
    for x in lst:
        t,u=x[0],x[1]; extra=x[2] if len(x)>2 else {}
        out.append(it(t,u,log=L(cat,t,flag),**extra))
    return out
# menu 1
idx=[('加權指數','TSE.TW'),('櫃買指數','OTC.TW'),('電子指數','TSE23.TW'),('金融指數','TSE24.TW'),('未含金融指數','TSE27.TW'),('台灣50指數','TW50.TW'),('台指期近月','TXF.TF')]
intl=[('道瓊工業','DJI.US'),('那斯達克','IXIC.US'),('標普500','SPX.US'),('日經225','N225.JP'),('恆生指數','HSI.HK'),('上證指數','000001.SS'),('韓國綜合','KS11.KR')]
fut=[('台指期','TXF.TF'),('小台指','MXF.TF'),('電子期','EXF.TF'),('金融期','FXF.TF'),('櫃買期','GTF.TF'),('新加坡台指','STW.SG')]
chip=[('三大法人','chip/legal'),('融資融券','chip/margin'),('外資期貨部位','chip/futoi'),('期貨大額交易人','chip/topten'),('選擇權未平倉','chip/optoi'),('借券賣出','chip/sbl')]
menus.append((1,'大盤',items('大盤',[('加權指數',page('大盤走勢','TSE.TW')),('櫃買指數',page('大盤走勢','OTC.TW')),('大盤統計',page('大盤統計')),('資金流向',page('資金流向')),('市場指示燈',mod(5,'300'))]),
 [pop('台股指數',items('大盤',[(t,page('大盤走勢',s)) for t,s in idx])),pop('國際指數',items('大盤',[(t,page('國際指數',s)) for t,s in intl])),
  pop('期貨指數',items('大盤',[(t,page('期貨走勢',s)) for t,s in fut])),pop('大盤籌碼',items('大盤',[(t,web(p)) for t,p in chip]))]))
# menu 2 (with the nested industry submenu)
ind=['水泥','食品','塑膠','紡織','電機機械','電器電纜','化學','生技醫療','玻璃陶瓷','造紙','鋼鐵','橡膠','汽車','半導體','電腦及週邊','光電','通信網路','電子零組件','電子通路','資訊服務','其他電子','建材營造','航運','觀光餐旅','金融保險','貿易百貨','油電燃氣','綠能環保','數位雲端','運動休閒']
rank=[('漲幅排行','rank,1'),('跌幅排行','rank,2'),('成交量排行','rank,3'),('成交值排行','rank,4'),('週轉率排行','rank,5'),('振幅排行','rank,6'),('價差排行','rank,7')]
menus.append((2,'報價',items('報價',[('自選報價',page('商品報價','2,ZRSYSLIST1;_1')),('熱門排行',page('熱門排行')),('報價精靈',page('報價精靈')),('鉅額交易報價',page('鉅額交易報價'))]),
 [pop('類股報價',items('報價',[('上市類股總覽',page('類股報價','G00040')),('上櫃類股總覽',page('類股報價','G00041'))])+[('上市類股',items('報價',[(n,page('類股報價','G00040,%02d'%(i+1)),{'Info':'SymbolGroup:1,G00040'}) for i,n in enumerate(ind)]))]),
  pop('排行',items('報價',[(t,page('排行報價',a)) for t,a in rank])),
  pop('期貨選擇權',items('報價',[('期貨報價',page('期貨報價')),('選擇權T字報價',page('選擇權報價')),('價差報價',page('價差報價')),('週選擇權',page('選擇權報價','W')),('股票期貨',page('股票期貨報價')),('商品期貨',page('商品期貨報價'))])),
  pop('海外報價',items('報價',[('美股報價',page('美股報價')),('港股報價',page('港股報價')),('陸股報價',page('陸股報價')),('日股報價',page('日股報價')),('匯率報價',mod(6,'1102')),('國際商品',page('國際商品'))])),
  pop('零股興櫃',items('報價',[('盤中零股',page('零股報價')),('盤後零股',page('零股報價','1')),('興櫃報價',page('興櫃報價')),('創新板',page('創新板報價'))]))]))
# menu 3
menus.append((3,'個股',items('個股',[('個股走勢',page('個股分析','[KOP.SYMBOL];PaneTab,0')),('技術分析',page('個股分析','[KOP.SYMBOL];PaneTab,1')),('個股新聞',page('個股新聞','[KOP.SYMBOL]')),('基本資料',mod(7,'[KOP.SYMBOL]')),('個股速覽',mod(20,'[KOP.SYMBOL]'))]),
 [pop('財務資訊',items('個股',[('營收',web('stock/revenue?id=[KOP.SYMBOL]')),('財務報表',web('stock/finance?id=[KOP.SYMBOL]')),('股利政策',web('stock/dividend?id=[KOP.SYMBOL]')),('獲利能力',web('stock/profit?id=[KOP.SYMBOL]')),('本益比',web('stock/per?id=[KOP.SYMBOL]')),('股本形成',web('stock/capital?id=[KOP.SYMBOL]'))])),
  pop('籌碼分析',items('個股',[('法人買賣',web('stock/legal?id=[KOP.SYMBOL]')),('融資融券',web('stock/margin?id=[KOP.SYMBOL]')),('主力進出',web('stock/major?id=[KOP.SYMBOL]')),('董監持股',web('stock/director?id=[KOP.SYMBOL]')),('集保分佈',web('stock/tdcc?id=[KOP.SYMBOL]')),('借券賣出',web('stock/sbl?id=[KOP.SYMBOL]')),('券商分點',mod(21,'[KOP.SYMBOL]'))])),
  pop('交易明細',items('個股',[('分時明細',page('個股分析','[KOP.SYMBOL];PaneTab,2')),('分價量表',page('分價量表','[KOP.SYMBOL]')),('大單追蹤',page('大單追蹤','[KOP.SYMBOL]')),('成交分佈',page('成交分佈','[KOP.SYMBOL]')),('零股明細',page('零股走勢','[KOP.SYMBOL]'))])),
  pop('相關商品',items('個股',[('相關權證',page('相關權證','[KOP.SYMBOL]')),('相關期貨',page('相關期貨','[KOP.SYMBOL]')),('相關ETF',page('相關ETF','[KOP.SYMBOL]')),('同業比較',page('同業比較','[KOP.SYMBOL]')),('國際互動',page('國際互動','[KOP.SYMBOL]'))])),
  pop('公司資訊',items('個股',[('公司概況',web('stock/profile?id=[KOP.SYMBOL]')),('重大訊息',web('stock/notice?id=[KOP.SYMBOL]')),('行事曆',web('stock/calendar?id=[KOP.SYMBOL]')),('法說會',web('stock/conference?id=[KOP.SYMBOL]')),('股東會',web('stock/meeting?id=[KOP.SYMBOL]')),('除權息',web('stock/exright?id=[KOP.SYMBOL]'))]))]))
# menu 4
menus.append((4,'權證',items('權證',[('權證報價',page('權證報價')),('權證掃瞄',cmd('sz_Map_WScanPage')),('以股追權',page('以股追權','[KOP.SYMBOL]')),('以權追股',page('以權追股','[KOP.SYMBOL]')),('權證看盤',page('權證看盤'))]),
 [pop('權證策略',items('權證',[('事件追蹤',page('權證事件追蹤')),('主力追蹤',page('權證主力追蹤')),('權證排行',page('權證排行')),('同發行商權證',page('同發行商權證','[KOP.SYMBOL]')),('特殊權證報價',page('特殊權證報價')),('牛熊證',page('牛熊證報價'))])),
  pop('權證工具',items('權證',[('權證試算',web('warrant/calc')),('權證比較',web('warrant/compare')),('隱含波動率',web('warrant/iv')),('權證教學',web('warrant/school')),('發行商評比',web('warrant/issuer'))])),
  pop('權證下單匣',items('權證',[('權證下單匣',cmd('sz_MAP_Plugin?ID:3,0')),('權證下單匣2',cmd('sz_MAP_Plugin?ID:3,1')),('權證庫存下單匣',cmd('sz_MAP_Plugin?ID:3,2'))])),
  pop('港股權證',items('權證',[('港股窩輪',page('港股窩輪')),('港股牛熊證',page('港股牛熊證')),('窩輪排行',page('窩輪排行')),('窩輪搜尋',web('hkwarrant/search'))]))]))
# menu 5
tech=[('K線圖',page('個股分析','[KOP.SYMBOL];PaneTab,1')),('多圖比較',page('多圖比較','[KOP.SYMBOL]')),('還原K線',page('還原K線','[KOP.SYMBOL]')),('分K線圖',page('分K線圖','[KOP.SYMBOL]')),('LM指標',cmd('sz_Map_IDEEditor'))]
menus.append((5,'技術分析',items('技術分析',tech),
 [pop('常用指標',items('技術分析',[(n,page('技術指標','[KOP.SYMBOL];%s'%s)) for n,s in [('RSI','RSI'),('KD','KD'),('MACD','MACD'),('DMI','DMI'),('乖離率','BIAS'),('威廉指標','WIL'),('寶塔線','TOWER'),('心理線','PSY')]])),
  pop('籌碼指標',items('技術分析',[(n,page('籌碼指標','[KOP.SYMBOL];%s'%s)) for n,s in [('法人','LEGAL'),('融資融券','MARGIN'),('主力','MAJOR'),('大戶持股','BIGHOLDER'),('內外盤','INOUT'),('買賣家數','BROKERCOUNT')]])),
  pop('市場指標',items('技術分析',[(n,page('市場指標',s)) for n,s in [('騰落指標','ADL'),('ADR','ADR'),('OBOS','OBOS'),('漲跌家數','UPDOWN'),('VIX恐慌指數','VIX'),('未平倉','OI')]]))]))
# menu 6
menus.append((6,'選股',items('選股',[('選股中心',cmd('sz_Map_FilterCenter')),('策略雷達',cmd('sz_Map_AlertList')),('雲端策略中心',cmd('sz_Map_STRATEGYSTORE')),('型態選股',cmd('sz_MAP_Plugin?ID:1,0;FUNC:PT')),('即時選股',page('即時選股'))]),
 [pop('技術選股',items('選股',[(n,page('即時選股','T%d'%i)) for i,n in enumerate(['黃金交叉','死亡交叉','突破前高','跌破前低','量價齊揚','長紅吞噬','跳空上漲'])])),
  pop('籌碼選股',items('選股',[(n,page('即時選股','C%d'%i)) for i,n in enumerate(['法人連買','法人連賣','融資大增','融券大增','主力買超','大戶增持'])])),
  pop('基本面選股',items('選股',[(n,page('即時選股','F%d'%i)) for i,n in enumerate(['高殖利率','低本益比','營收創新高','獲利成長','低股價淨值比'])])),
  pop('籌碼大數據',items('選股',[('市場籌碼',web('bigdata/market')),('券商分析',web('bigdata/broker')),('個股進階籌碼',web('bigdata/stock')),('籌碼排行',web('bigdata/rank')),('籌碼選股',web('bigdata/screen'))]))]))
# menu 7
menus.append((7,'資訊',items('資訊',[('即時新聞',page('即時新聞')),('財經行事曆',web('calendar')),('公告訊息',cmd('sz_Map_Notice')),('Finvora財經台',web('tv')),('研究報告',web('research'))]),
 [pop('新聞分類',items('資訊',[(n,page('即時新聞',s)) for n,s in [('台股新聞','TW'),('國際新聞','INTL'),('產業新聞','IND'),('期貨新聞','FUT'),('公告新聞','ANN'),('港股新聞','HK')]])),
  pop('市場資訊',items('資訊',[('國際股市',web('market/world')),('外匯市場',mod(6,'1102')),('債券市場',web('market/bond')),('原物料',web('market/commodity')),('經濟指標',web('market/economy'))])),
  pop('盤後資料',items('資訊',[('三大法人',web('after/legal')),('融資融券',web('after/margin')),('鉅額交易',page('鉅額交易報價')),('零股成交',page('零股報價','1')),('當沖資訊',web('after/daytrade')),('借券資訊',web('after/sbl'))])),
  pop('基金',items('資訊',[('國內基金',web('fund/domestic')),('境外基金',web('fund/offshore')),('ETF專區',web('fund/etf')),('基金排行',web('fund/rank'))]))]))
# menu 8: the brokerage's own area
menus.append((8,'美瑞專區',items('美瑞專區',[('美瑞首頁',web('meral/home')),('開戶專區',web('meral/open')),('線上客服',web('meral/service')),('美瑞研究',web('meral/research')),('活動訊息',web('meral/event'))]),
 [pop('個人服務',[it('集保E存摺修改','',Param='32001',log=L('美瑞專區','集保E存摺修改')),it('客戶基本資料修改','',Param='32002',log=L('美瑞專區','客戶基本資料修改')),it('更改密碼','',Param='32003',log=L('美瑞專區','更改密碼')),it('電子憑證','',Param='32004',log=L('美瑞專區','電子憑證')),it('出金申請',web('meral/withdraw'),log=L('美瑞專區','出金申請'),Tips='出金申請',Class='CWithdrawDlg',FooterID='486')]),
  pop('線上服務',[it('線上簽署','',Param='32005',log=L('美瑞專區','線上簽署')),it('交易設定','',Param='26090',log=L('美瑞專區','交易設定')),it('智慧下單',cmd('sz_MAP_Plugin?VELMORTRADE'),log=L('美瑞專區','智慧下單'),ExtType='2'),it('交易訊息',cmd('sz_Map_ZRTradeConnStat'),log=L('美瑞專區','交易訊息'))]),
  pop('理財工具',items('美瑞專區',[('定期定額',web('meral/regular')),('複委託',web('meral/sub')),('債券',web('meral/bond')),('保險',web('meral/insurance'))]))]))
MORE={'排行':('報價',[('成交張數排行',page('排行報價','rank,8')),('漲停排行',page('排行報價','rank,9')),('跌停排行',page('排行報價','rank,10'))]),
 '期貨選擇權':('報價',[('夜盤報價',page('期貨報價','N')),('期貨籌碼',web('futures/chip'))]),
 '海外報價':('報價',[('韓股報價',page('韓股報價')),('新加坡報價',page('新加坡報價'))]),
 '零股興櫃':('報價',[('興櫃排行',page('興櫃排行')),('零股排行',page('零股排行'))]),
 '權證工具':('權證',[('權證到期',web('warrant/expire')),('權證新發行',web('warrant/new'))]),
 '港股權證':('權證',[('窩輪街貨',web('hkwarrant/outstanding')),('牛熊證回收價',web('hkwarrant/callprice'))]),
 '市場指標':('技術分析',[('ARMS','ARMS'),('STIX','STIX')]),
 '基本面選股':('選股',[('現金流量佳',page('即時選股','F5')),('負債比低',page('即時選股','F6')),('董監持股高',page('即時選股','F7'))]),
 '基金':('資訊',[('基金淨值',web('fund/nav')),('基金配息',web('fund/dividend'))]),
 '理財工具':('美瑞專區',[('外幣帳戶',web('meral/fx')),('信用交易',web('meral/margin')),('借券服務',web('meral/sbl'))]),
 '新聞分類':('資訊',[('陸股新聞','CN'),('美股新聞','US')]),
 '台股指數':('大盤',[('中型100指數','TW100.TW'),('高股息指數','TWDIV.TW'),('櫃買富櫃50','OTC50.TW')]),
}
for m in menus:
    for p in m[3]:
        if p[0] in MORE:
            cat,lst=MORE[p[0]]
            fix=[]
            for t,u in lst:
                if p[0]=='市場指標': u=page('市場指標',u)
                elif p[0]=='新聞分類': u=page('即時新聞',u)
                elif p[0]=='台股指數': u=page('大盤走勢',u)
                fix.append((t,u))
            p[1].extend(items(cat,fix))
# ---- counts
direct=sum(len(m[2]) for m in menus); pops=[p for m in menus for p in m[3]]
def countp(p): return sum(1 for x in p[1] if isinstance(x,dict))
nested=[x for p in pops for x in p[1] if isinstance(x,tuple)]
assert (direct, len(pops), sum(countp(p) for p in pops), [len(n[1]) for n in nested]) == (50, 32, 203, [30])
# ---------------------------------------------------------------- TradeMenu
def tcmd(*a): return 'TradeCmd://[ChgTab]?'+','.join(str(x) for x in a)
def tentry(text,url,footer,param=None,tips=None,typ='1',children=None,**kw):
    return dict(a=dict(Text=text,Url=url,Tips=tips or text,type=typ,Param=str(param if param is not None else footer),Footer=str(footer),Class='',**kw),ch=children or [])
stock=[('委託查詢',5000),('成交回報',5001),('證券下單暫存匣',5002),('即時庫存',5003),('持股賣出',5004),('融券回補',5005),('當日沖銷',5006),('股票申購',5007)]
stock_book=[('歷史委託記錄',5021),('歷史成交記錄',5022),('今日成交試算',5031),('對帳單',5023),('整戶維持率',5024),('交割款查詢',5025),('庫存損益',5026),('已實現損益',5027),('資券配額',5028),('警示股',5029),('個人資料',5030)]
g_stock=[tentry(t,tcmd(500,i),f) for i,(t,f) in enumerate(stock)]
g_stock.append(tentry('證券帳務',tcmd(500,8),5008,children=[tentry(t,tcmd(500,8,j),f) for j,(t,f) in enumerate(stock_book)]))
emerge=[('委託查詢',5000),('成交回報',5001),('興櫃下單暫存匣',5300),('即時庫存',5003),('持股賣出',5004)]
g_emerge=[tentry(t,tcmd(511,i),f,typ='32') for i,(t,f) in enumerate(emerge)]
g_emerge.append(tentry('興櫃帳務',tcmd(511,5),5008,typ='32',children=[tentry(t,tcmd(511,5,j),f,typ='32') for j,(t,f) in enumerate(stock_book[:2]+[stock_book[3]]+stock_book[5:8])]))
acct=[('證券帳務',5008),('對帳單',5023),('交割款查詢',5025),('庫存損益',5026),('已實現損益',5027),('整戶維持率',5024)]
g_acct=[tentry(t,tcmd(501,i),f,typ='31') for i,(t,f) in enumerate(acct)]
g_personal=[tentry('集保E存摺修改','',0,param=32001),tentry('客戶基本資料修改','',0,param=32002),tentry('更改密碼','',0,param=32003),tentry('電子憑證','',0,param=32004),tentry('線上簽署','',0,param=32005)]
pos=[('靠左',5087),('靠右',5088),('靠上',5089),('靠下',5090)]
report=tentry('顯示回報列','',5074,children=[tentry(t,'',p) for t,p in pos])
g_sys=[tentry('交易設定','',26090),tentry('帳號設定','',11076),tentry('主動回報設定','',1911),tentry('主動回報連線狀態','',11083),
       tentry('顯示設定','',0,param=0,children=[tentry('回報列','',0,param=0,children=[report])])]
trade=[dict(a=dict(Text='證券',type='1',OrderBucket=tcmd(500,2),SupportOddBucket='0'),ch=g_stock),
       dict(a=dict(Text='興櫃',type='32',OrderBucket=tcmd(511,2)),ch=g_emerge),
       dict(a=dict(Text='帳務',type='31'),ch=g_acct),
       dict(a=dict(Text='個人服務',type='1'),ch=g_personal),
       dict(a=dict(Text='系統(&S)',type='1'),ch=g_sys)]
# ---------------------------------------------------------------- Urls
U={0:(page('個股分析','[KOP.SYMBOL];PaneTab,0'),'個股走勢'),1:(page('個股分析','[KOP.SYMBOL];PaneTab,1'),'技術分析'),2:(page('個股新聞','[KOP.SYMBOL]'),'即時新聞'),
 3:(page('商品報價','2,%s;_1'),'商品報價'),4:(web('stock/info?id=%s'),'個股資訊'),5:(page('權證報價','[KOP.SYMBOL]'),'權證報價'),6:(page('相關權證','[KOP.SYMBOL]'),'相關權證'),
 7:(web('panel?k=%d&t=%d&s=%d'),'資訊面板'),8:(web('lmhelp'),'LM說明'),9:(page('類股報價','%s,%s'),'類股報價'),10:(page('產業報價','%s'),'產業報價'),
 11:(page('商品報價','11,%s;_1'),'報價'),12:(page('個股分析','%s;PaneTab,1'),'分析'),13:(page('選擇權報價','%s'),'選擇權報價'),14:(page('類股報價','%s'),'類股報價'),
 15:(page('報價組合','%s'),'報價組合'),16:(page('同發行商權證','%s'),'同發行商權證'),17:(page('商品報價','17,%s;_1'),'報價'),
 31:(mod(20,'[KOP.SYMBOL]'),'個股速覽'),32:(mod(21,'[KOP.SYMBOL]'),'券商分點'),60:(mod(8,'%s'),'模組'),61:(mod(11,'%s'),'模組'),62:(web('%s'),'網頁')}
markets=['港股','陸股','興櫃','日股','美股','韓股','台股','國際指數','類股指標','選擇權','期貨']
for i,t in enumerate(range(63,91)):
    name=markets[i%len(markets)]+('分析' if i<len(markets) else '分析(%d)'%(i//len(markets)+1))
    U[t]=(page('個股分析','[KOP.SYMBOL];PaneTab,%d'%(i%3)) if t in (63,76) else page(markets[i%len(markets)]+'分析','[KOP.SYMBOL]'),name)
U[92]=(page('指數分析','[KOP.SYMBOL]'),'指數分析'); U[93]=(page('期貨分析','[KOP.SYMBOL]'),'期貨分析')
U[95]=(cmd('sz_Map_WScanPage'),'權證掃瞄'); U[96]=(page('同發行商權證','[KOP.SYMBOL]'),'同發行商權證'); U[97]=(page('新加坡期貨分析','[KOP.SYMBOL]'),'新加坡期貨分析')
U[98]=(page('個股分析','[KOP.SYMBOL];PaneTab,1'),'技術分析'); U[99]=(web('stock/finance?id=%s'),'財務資訊'); U[100]=(page('特殊權證報價'),'特殊權證報價')
U[101]=(web('item?id=%s'),'項目'); U[102]=(web('stock/chip?id=%s'),'籌碼'); U[103]=(page('進階分析','[KOP.SYMBOL]'),'進階分析'); U[104]=(web('news?id=%s'),'新聞')
U[106]=(web('stock/summary?id=%s'),'個股摘要'); U[107]=(web('webv2/stock?id=%s'),'個股資訊'); U[108]=(web('webv2/warrant?id=%s'),'權證資訊'); U[110]=(web('stock/detail?f=%s&c=%s'),'個股明細')
assert len(U)==67, len(U)
LOGGED=sorted(U)[:35]
# ---------------------------------------------------------------- Module maps
def node(name,url,desc=None,**kw): return dict(Name=name,Url=url,Desc=desc or name,**kw)
maps=[]
secs=[(100,'大盤',2),(200,'報價',2),(300,'市場指示燈',2),(400,'個股',2),(500,'權證',2),(600,'期貨選擇權',2),(700,'技術分析',2),(800,'選股',1),(900,'資訊',2),(1000,'國際',2),(1100,'外匯',1),(1200,'港股',2),(1300,'陸股',2),(1400,'美股',2),(1600,'交易',1),(1950,'說明',1)]
maps.append((1,'主畫面',4,[node(n,'module://5?%d'%i) for i,n,c in secs]))
def simple(mid,name,col,pairs,**kw): maps.append((mid,name,col,[node(a,b) for a,b in pairs]))
simple(100,'大盤',2,[('加權指數',page('大盤走勢','TSE.TW')),('櫃買指數',page('大盤走勢','OTC.TW')),('大盤統計',page('大盤統計')),('資金流向',page('資金流向')),('三大法人',web('after/legal')),('融資融券',web('after/margin')),('市場指示燈','module://5?300'),('國際指數','module://5?1000')])
simple(200,'報價',2,[('自選報價',page('商品報價','2,ZRSYSLIST1;_1')),('類股報價',page('類股報價','G00040')),('熱門排行',page('熱門排行')),('報價精靈',page('報價精靈')),('零股報價',page('零股報價')),('興櫃報價',page('興櫃報價')),('鉅額交易',page('鉅額交易報價')),('匯率','module://5?1100')])
simple(300,'市場指示燈',2,[('上市指示燈','module://5?301'),('上櫃指示燈','module://5?302'),('期貨指示燈','module://5?303'),('電子指示燈',page('市場指示燈','3')),('金融指示燈',page('市場指示燈','4')),('傳產指示燈',page('市場指示燈','5'))])
for k,(mid,n) in enumerate([(301,'上市指示燈'),(302,'上櫃指示燈'),(303,'期貨指示燈')]):
    simple(mid,n,2,[(x,page('市場指示燈','%d,%d'%(k,j))) for j,x in enumerate(['漲跌家數','成交量','委買委賣','法人動向','融資融券','大單動向'])])
simple(400,'個股',2,[('個股走勢',page('個股分析','[KOP.SYMBOL];PaneTab,0')),('技術分析',page('個股分析','[KOP.SYMBOL];PaneTab,1')),('個股新聞',page('個股新聞','[KOP.SYMBOL]')),('基本資料',mod(7,'[KOP.SYMBOL]')),('財務資訊','module://5?401'),('籌碼分析',mod(21,'[KOP.SYMBOL]'))])
simple(401,'財務資訊',2,[('營收',web('stock/revenue?id=[KOP.SYMBOL]')),('財務報表',web('stock/finance?id=[KOP.SYMBOL]')),('股利政策',web('stock/dividend?id=[KOP.SYMBOL]')),('獲利能力',web('stock/profit?id=[KOP.SYMBOL]')),('本益比',web('stock/per?id=[KOP.SYMBOL]')),('股本形成',web('stock/capital?id=[KOP.SYMBOL]'))])
simple(500,'權證',2,[('權證報價',page('權證報價')),('權證掃瞄',cmd('sz_Map_WScanPage')),('以股追權','module://5?501'),('以權追股','module://5?502'),('權證排行',page('權證排行')),('特殊權證',page('特殊權證報價'))])
simple(501,'以股追權',2,[('以股追權',page('以股追權','[KOP.SYMBOL]')),('相關權證',page('相關權證','[KOP.SYMBOL]')),('同發行商',page('同發行商權證','[KOP.SYMBOL]')),('權證比較',web('warrant/compare'))])
simple(502,'以權追股',2,[('以權追股',page('以權追股','[KOP.SYMBOL]')),('標的走勢',page('個股分析','[KOP.SYMBOL];PaneTab,0')),('權證試算',web('warrant/calc'))])
simple(600,'期貨選擇權',2,[('期貨報價',page('期貨報價')),('選擇權報價',page('選擇權報價')),('價差報價',page('價差報價')),('期貨籌碼','module://5?602'),('選擇權籌碼','module://5?603'),('夜盤報價',page('期貨報價','N'))])
simple(602,'期貨籌碼',2,[('外資期貨部位',web('chip/futoi')),('大額交易人',web('chip/topten')),('三大法人期貨',web('chip/legalfut')),('散戶多空比',web('chip/retail'))])
simple(603,'選擇權籌碼',2,[('選擇權未平倉',web('chip/optoi')),('最大未平倉',web('chip/maxoi')),('P/C比',web('chip/pcratio')),('三大法人選擇權',web('chip/legalopt'))])
simple(700,'技術分析',2,[('K線圖',page('個股分析','[KOP.SYMBOL];PaneTab,1')),('多圖比較',page('多圖比較','[KOP.SYMBOL]')),('指標一覽','module://5?701'),('LM指標',cmd('sz_Map_IDEEditor'))])
inds=['RSI','KD','快速KD','MACD','AR','BR','乖離率','3-6乖離率','MA-Osc','MTM','ACC','威廉指標','DMI','DMI-Osc','心理線','CCI','A/D-Osc','A/DI','HL-Osc','寶塔線','ATR','DPO','MI','TRIX','VHF','KDJ','DKX']
simple(701,'指標一覽',4,[(n,page('技術指標','[KOP.SYMBOL];%s'%n)) for n in inds])
simple(800,'選股',1,[('選股中心',cmd('sz_Map_FilterCenter')),('策略雷達',cmd('sz_Map_AlertList')),('雲端策略中心',cmd('sz_Map_STRATEGYSTORE')),('即時選股',page('即時選股'))])
simple(900,'資訊',2,[('即時新聞',page('即時新聞')),('公告訊息',cmd('sz_Map_Notice')),('財經行事曆',web('calendar')),('研究報告',web('research')),('新聞分類','module://5?901'),('Finvora財經台',web('tv'))])
simple(901,'新聞分類',2,[(n,page('即時新聞',s)) for n,s in [('台股新聞','TW'),('國際新聞','INTL'),('產業新聞','IND'),('期貨新聞','FUT'),('公告新聞','ANN'),('港股新聞','HK')]])
simple(1000,'國際',2,[(t,page('國際指數',s)) for t,s in intl]+[('國際商品',page('國際商品'))])
simple(1100,'外匯',1,[('匯率總表','module://6?1102'),('交叉匯率','module://5?1101'),('主要匯率','module://5?1102'),('台幣匯率','module://5?1104')])
simple(1101,'交叉匯率',2,[(n,mod(6,s)) for n,s in [('美元交叉','1101,USD'),('歐元交叉','1101,EUR'),('日圓交叉','1101,JPY'),('人民幣交叉','1101,CNY')]])
fx=[('新台幣','TWD.FX'),('美元','USD.FX'),('歐元','EUR.FX'),('日圓','JPY.FX'),('英鎊','GBP.FX'),('人民幣','CNY.FX'),('港幣','HKD.FX'),('澳幣','AUD.FX'),('韓元','KRW.FX')]
simple(1102,'主要匯率',2,[(n,page('匯率走勢',s)) for n,s in fx])
simple(1104,'台幣匯率',2,[(n+'/新台幣',page('匯率走勢',s[:3]+'TWD.FX')) for n,s in fx[1:7]])
simple(1105,'大盤指數',2,[('加權指數',page('大盤走勢','TSE.TW')),('櫃買指數',page('大盤走勢','OTC.TW')),('電子指數',page('大盤走勢','TSE23.TW')),('金融指數',page('大盤走勢','TSE24.TW')),('台灣50',page('大盤走勢','TW50.TW'))])
simple(1200,'港股',2,[('港股報價',page('港股報價')),('恆生指數',page('大盤走勢','HSI.HK')),('國企指數',page('大盤走勢','HSCE.HK')),('港股窩輪',page('港股窩輪')),('港股新聞',page('即時新聞','HK'))])
simple(1300,'陸股',2,[('陸股報價',page('陸股報價')),('上證指數',page('大盤走勢','000001.SS')),('深證成指',page('大盤走勢','399001.SZ')),('滬深300',page('大盤走勢','000300.SS')),('陸股新聞',page('即時新聞','CN'))])
simple(1400,'美股',2,[('美股報價',page('美股報價')),('道瓊工業',page('大盤走勢','DJI.US')),('那斯達克',page('大盤走勢','IXIC.US')),('標普500',page('大盤走勢','SPX.US')),('費城半導體',page('大盤走勢','SOX.US')),('美股新聞',page('即時新聞','US'))])
maps.append((1600,'交易',1,[node('下單夾',cmd('sz_MAP_TradeBucket')),node('下單列',cmd('sz_MAP_Tradebar')),node('交易設定',cmd('sz_MAP_TradeSetting')),node('帳號設定',cmd('sz_MAP_TradeCenter')),node('智慧下單',cmd('sz_MAP_Plugin?VELMORTRADE'),ExtType='1',Info='Exch:8,9')]))
simple(1950,'說明',1,[('使用說明',web('help')),('常見問題',web('faq')),('版本說明',cmd('sz_Map_AppVer')),('聯絡我們','module://5?1952')])
simple(1951,'快速入門',1,[('快速入門',web('help/start')),('操作影片',web('help/video')),('功能導覽',web('help/tour'))])
simple(1952,'聯絡我們',1,[('客服信箱',web('contact/mail')),('客服專線',web('contact/phone')),('意見回饋',web('contact/feedback'))])
EXTRA={1000:[('德國DAX',page('國際指數','GDAXI.DE')),('英國富時',page('國際指數','FTSE.UK')),('法國CAC',page('國際指數','FCHI.FR')),('新加坡海峽',page('國際指數','STI.SG')),('澳洲普通股',page('國際指數','AORD.AU'))],
 1105:[('未含金融',page('大盤走勢','TSE27.TW')),('中型100',page('大盤走勢','TW100.TW')),('高股息',page('大盤走勢','TWDIV.TW')),('富櫃50',page('大盤走勢','OTC50.TW')),('寶島指數',page('大盤走勢','FRMSA.TW')),('發行量加權報酬',page('大盤走勢','TSER.TW'))],
 1200:[('港股排行',page('港股排行')),('港股牛熊證',page('港股牛熊證')),('紅籌指數',page('大盤走勢','HSCC.HK')),('港股ETF',page('港股ETF'))],
 1300:[('創業板指',page('大盤走勢','399006.SZ')),('科創50',page('大盤走勢','000688.SS')),('陸股排行',page('陸股排行')),('滬港通',page('滬港通'))],
 1400:[('美股排行',page('美股排行')),('美股ETF',page('美股ETF')),('ADR報價',page('ADR報價')),('美股財報',web('us/earnings'))],
 900:[('期貨新聞',page('即時新聞','FUT')),('美股新聞',page('即時新聞','US')),('經濟指標',web('market/economy')),('盤後資料',web('after/summary'))],
 100:[('電子指數',page('大盤走勢','TSE23.TW')),('金融指數',page('大盤走勢','TSE24.TW')),('台指期',page('期貨走勢','TXF.TF')),('大盤籌碼',web('chip/legal'))],
 200:[('排行報價',page('排行報價','rank,1')),('期貨報價',page('期貨報價')),('選擇權報價',page('選擇權報價')),('權證報價',page('權證報價'))],
 400:[('相關權證',page('相關權證','[KOP.SYMBOL]')),('相關期貨',page('相關期貨','[KOP.SYMBOL]')),('大單追蹤',page('大單追蹤','[KOP.SYMBOL]')),('分價量表',page('分價量表','[KOP.SYMBOL]'))],
 500:[('權證看盤',page('權證看盤')),('牛熊證',page('牛熊證報價'))],
 600:[('股票期貨',page('股票期貨報價')),('週選擇權',page('選擇權報價','W'))],
 800:[('型態選股',cmd('sz_MAP_Plugin?ID:1,0;FUNC:PT')),('技術選股',page('即時選股','T0')),('籌碼選股',page('即時選股','C0'))],
 1102:[('新加坡幣','SGD.FX'),('瑞士法郎','CHF.FX'),('加拿大幣','CAD.FX')]}
for m in maps:
    for a,b in EXTRA.get(m[0],[]):
        if m[0]==1102: b=page('匯率走勢',b)
        m[3].append(node(a,b))
assert sum(len(m[3]) for m in maps)==258
assert [len(m[3]) for m in maps if m[0]==1951]==[3] and [len(m[3]) for m in maps if m[0]==701]==[27]
# ---------------------------------------------------------------- HistData
exch=[(1,'台灣證券',[(1,'上市股票','0,1,3'),(2,'上櫃股票','0,1,3'),(3,'指數',''),(12,'興櫃股票','')]),
 (2,'台灣期貨',[(6,'期貨','0,1'),(9,'選擇權','0,1')]),
 (3,'香港',[(1,'港股','0,1'),(3,'港股指數','')]),
 (4,'中國',[(1,'滬深股票','0,1'),(3,'滬深指數','')]),
 (7,'美國',[(1,'美股','0,1,2'),(3,'美股指數','')]),
 (8,'國際指數',[(3,'國際指數','')]),
 (9,'國際期貨',[(6,'國際期貨','0')]),
 (12,'日本',[(1,'日股',''),(3,'日股指數','')]),
 (11,'韓國',[(1,'韓股',''),(3,'韓股指數','')]),
 (10,'外匯',[(31,'匯率','')])]
# ---------------------------------------------------------------- BOOKMARK
marks=[('大盤走勢',page('大盤走勢','TSE.TW')),('自選報價',page('商品報價','2,ZRSYSLIST1;_1')),('個股走勢',page('個股分析','[KOP.SYMBOL];PaneTab,0')),('技術分析',page('個股分析','[KOP.SYMBOL];PaneTab,1')),('類股報價',page('類股報價','G00040')),('熱門排行',page('熱門排行')),('期貨報價',page('期貨報價')),('選擇權報價',page('選擇權報價')),('權證報價',page('權證報價')),('即時新聞',page('即時新聞')),('警示中心',page('警示中心')),('選股中心',cmd('sz_Map_FilterCenter'))]
# ---------------------------------------------------------------- writing
def w_menu_items(lst,ind):
    out=''
    for x in lst:
        if isinstance(x,dict): out+='\t'*ind+'<MenuItem%s/>\n'%A(**x)
        else:
            out+='\t'*ind+'<PopupMenu%s>\n'%A(Text=x[0])+w_menu_items(x[1],ind+1)+'\t'*ind+'</PopupMenu>\n'
    return out
def w_trade(e,ind):
    if not e['ch']: return '\t'*ind+'<MenuItem%s/>\n'%A(**e['a'])
    return '\t'*ind+'<MenuItem%s>\n'%A(**e['a'])+''.join(w_trade(c,ind+1) for c in e['ch'])+'\t'*ind+'</MenuItem>\n'
x="<?xml version='1.0' encoding='big5'?>\n<Configuration>\n\t<TopMenu>\n"
for mid,name,direct_items,popups in menus:
    x+='\t\t<Menu%s>\n'%A(ID=mid,name=name)+w_menu_items(direct_items,3)+''.join(w_menu_items([p],3) for p in popups)+'\t\t</Menu>\n'
x+='\t</TopMenu>\n\t<TradeMenu Text="交易選單">\n'+''.join(w_trade(g,2) for g in trade)+'\t</TradeMenu>\n\t<Urls>\n'
for t in sorted(U):
    u,d=U[t]
    x+='\t\t<Item%s/>\n'%A(Type=t,Url=u,Desc=d,Log=('網址/%s;0'%d) if t in LOGGED else None)
x+='\t</Urls>\n\t<HomeDoc HomeDocModule="module://5?1" Desc="主畫面" Log="首頁/主畫面;0" Code="00"/>\n\t<Module>\n'
for mid,name,colc,nodes in maps:
    x+='\t\t<Map%s>\n'%A(ID=mid,Name=name,Col=colc)+''.join('\t\t\t<Node%s/>\n'%A(**n) for n in nodes)+'\t\t</Map>\n'
x+='\t</Module>\n\t<HistData>\n'
for eid,ename,syms in exch:
    tm='18:00-07:00' if eid<=4 else '19:00-07:00'
    x+='\t\t<Exch%s>\n'%A(ID=eid,Name=ename)
    for typ,sname,sub in syms:
        x+='\t\t\t<Symbol%s>\n'%A(Type=typ,Name=sname,SubType=sub)
        day=range(8,14) if eid in (1,2,7) else range(8,11)
        mins=range(2,8) if eid in (1,2) else range(1,8)
        x+='\t\t\t\t<SchGroup%s>\n'%A(ID=1,Name='日週月線',Time=tm,Default=1)+''.join('\t\t\t\t\t<TA ID="0" FreqType="%d"/>\n'%f for f in day)+'\t\t\t\t</SchGroup>\n'
        x+='\t\t\t\t<SchGroup%s>\n'%A(ID=2,Name='分鐘資料',Time=tm,Default=1 if eid in (1,2) else 0)+''.join('\t\t\t\t\t<TA ID="0" FreqType="%d"/>\n'%f for f in mins)+'\t\t\t\t</SchGroup>\n'
        x+='\t\t\t</Symbol>\n'
    x+='\t\t</Exch>\n'
x+='\t</HistData>\n\t<BOOKMARK>\n\t\t<CATEGORY Name="常用">\n'+''.join('\t\t\t<ITEM%s/>\n'%A(Text=t,Url=u) for t,u in marks)+'\t\t</CATEGORY>\n\t</BOOKMARK>\n</Configuration>\n'
data=x.replace('\n','\r\n').encode('big5')
with open(os.path.join(ROOT, 'res', 'texts', 'kop.xml'), 'wb') as out:
    out.write(data)
